#include "svr/execution/providersql.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/wiremessage.h"
#include "svr/execution/resultcolumns.h"
#include "svr/execution/sqlerror.h"
#include "svr/execution/sqliterows.h"
#include "svr/execution/sqlitestatement.h"
#include "svr/execution/sqltext.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace Sedran {

namespace {

void run(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw Platform::DataError(databaseMessage(q));
}

// The result's definitions from the driver's description of its columns, kept in `fields` for the next run.
const ResultFields& describedByDriver(const QSqlQuery& q, const SqlText& sql,
                                      const Platform::ColumnLookup& lookup, KeptFields& fields) {
    const QSqlRecord record = q.record();
    QList<Platform::FieldType> types;
    types.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        types.append(Platform::fieldTypeOf(record.field(i).metaType()));
    return fields.of(int(record.count()), 0, types, [&] {
        QList<ResultColumn> columns;
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField field = record.field(i);
            columns.append({field.name(), field.tableName(), types.at(i)});
        }
        return describeResult(columns, sql, lookup);
    });
}

} // namespace

// A kept statement still holds the values of its last run: a request must bring every value anew.
QVariantList boundValues(const SqlText& sql, const QList<Platform::Param>& params) {
    const qsizetype placeholders = sql.placeholderCount();
    if (placeholders != params.size())
        throw Platform::DataError(
            QStringLiteral("SQL语句有 %1 个参数, 请求给出了 %2 个").arg(placeholders).arg(params.size()));
    QVariantList values;
    values.reserve(params.size());
    for (const Platform::Param& p : params)
        values.append(Platform::paramBindValue(p.value));
    return values;
}

FetchResult fetchRows(QSqlQuery& q, const SqlText& sql, const QList<Platform::Param>& params,
                      const Platform::ColumnLookup& lookup, KeptFields* kept) {
    KeptFields own;
    KeptFields& fields = kept ? *kept : own;
    if (auto direct = fetchSqliteRows(q, sql, params, lookup, fields))
        return std::move(*direct);
    run(q, boundValues(sql, params));
    if (!q.isSelect())
        throw Platform::DataError(QStringLiteral("该语句不返回记录"));
    // A prepared statement's columns stay as they are: the database refuses to run it once they would not.
    // Definitions kept from their declarations then hold without the driver's description, which costs
    // more than reading a row (a till's scan reads one).
    const ResultFields& described = fields.columns >= 0 && fields.described.declared
                                        ? fields.described
                                        : describedByDriver(q, sql, lookup, fields);
    FetchResult result;
    result.fields = described.fields;
    Platform::Wire::RowEncoder rows;
    while (q.next()) {
        rows.startRow(described.positions.size());
        for (qsizetype c = 0; c < described.positions.size(); ++c)
            rows.add(Platform::toWireValue(q.value(described.positions.at(c)), result.fields.at(c).type));
        ++result.rowCount;
    }
    if (q.lastError().isValid())
        throw Platform::DataError(databaseMessage(q));
    q.finish(); // a kept statement must not hold its read snapshot
    result.encodedRows = rows.finish();
    return result;
}

qint64 runWrite(QSqlQuery& q, const QVariantList& values) {
    if (const std::optional<qint64> written = runSqliteWrite(q, values))
        return *written;
    run(q, values);
    const qint64 rows = q.numRowsAffected();
    q.finish();
    return rows;
}

qint64 executeSql(QSqlQuery& q, const SqlText& sql, const QList<Platform::Param>& params,
                  const CheckedWrite* widths) {
    const QVariantList values = boundValues(sql, params);
    if (!widths)
        return runWrite(q, values);
    run(q, values);
    return checkWrittenRows(q, *widths);
}

} // namespace Sedran
