/*
 * Binds statements to datasets and builds the escaped test used for text searches. OpenQuery and
 * ExecuteQuery close the dataset first, so a new statement and its values never land on an open
 * dataset; bind replaces the command text and every parameter.
 */
#include "platform/dataset/boundquery.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"

namespace Platform {

namespace {

void bind(ClientDataSet& dataSet, const BoundQuery& query) {
    dataSet.CommandText = query.sql;
    dataSet.Params() = BoundParams(query.values);
}

} // namespace

QList<Param> BoundParams(const QVariantList& values) {
    QList<Param> params;
    params.reserve(values.size());
    for (const QVariant& value : values)
        params.append(Param{QString(), fieldTypeOf(value.metaType()), value});
    return params;
}

void OpenQuery(ClientDataSet& dataSet, const BoundQuery& query) {
    dataSet.Close();
    bind(dataSet, query);
    dataSet.Open();
}

void ExecuteQuery(ClientDataSet& dataSet, const BoundQuery& query) {
    dataSet.Close();
    bind(dataSet, query);
    dataSet.Execute();
}

QString ContainsTest(const QString& column) {
    // Both sides are lowered so that Latin letters match in any case; the backslash is the escape
    // character that ContainsPattern writes.
    return QStringLiteral("lower(%1) like lower(?) escape '\\'").arg(column);
}

QString ContainsPattern(const QString& text) {
    QString escaped;
    for (const QChar c : TrimBlanks(text)) {
        // Example: "100%" becomes "%100\%%", so the percent sign matches only itself. An empty or
        // all-blank text gives "%%", which matches any non-null column.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

} // namespace Platform
