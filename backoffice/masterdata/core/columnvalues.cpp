/*
 * Opens a bound query on a fresh client dataset through the given provider and reads one column of
 * every row as text.
 */
#include "backoffice/masterdata/core/columnvalues.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

QStringList ColumnValues(Platform::AppServer* server, const QString& provider,
                         const Platform::BoundQuery& query, const QString& column) {
    Platform::ClientDataSet rows;
    rows.SetRemoteServer(server);
    rows.ProviderName = provider;
    Platform::OpenQuery(rows, query);
    QStringList values;
    // The field is looked up once and read on each row in the loop, so a missing column fails
    // before any row is read.
    const Platform::Field* field = rows.FieldByName(column);
    for (rows.First(); !rows.Eof(); rows.Next())
        values << field->AsString();
    return values;
}

} // namespace Kavrel
