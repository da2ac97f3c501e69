#pragma once
// The requests of a save on the client's session: statements with bound values, rows read back, rows
// appended. Every request goes through a named provider of the data server; a refused row is an error,
// so that the save's transaction never commits half a packet.

#include "platform/dataset/appserver.h"
#include "platform/dataset/boundquery.h"
#include "rules/providers/catalogue.h"

#include <QVariantList>

namespace Rules {

// Rows to append to one table: the column names and one list of values per row, in that order.
struct RowsToAppend {
    QString table;
    QList<Platform::FieldDef> fields;
    QList<QVariantList> rows;

    void addField(const QString& name, Platform::FieldType type) { fields.append({name, type, 0}); }
};

class PostingSql {
public:
    explicit PostingSql(Platform::AppServer& server) : m_server(server) {}

    Platform::AppServer& server() { return m_server; }

    // A statement with '?' placeholders; returns the rows it changed.
    qint64 execute(const QString& provider, const QString& sql, const QVariantList& values = {});
    // A statement whose answer the save does not need: inside the transaction it goes to the server with
    // the next request that waits for one, or with the commit (AppServer::executeLater).
    void send(const QString& provider, const QString& sql, const QVariantList& values = {});
    // The rows of a query with '?' placeholders.
    Platform::DataPacket rows(const QString& provider, const QString& sql, const QVariantList& values = {});
    // The first row of a query, empty when there is none.
    QVariantList firstRow(const QString& provider, const QString& sql, const QVariantList& values = {});
    // The first row of each query (by its provider), empty where there is none: all in one round trip.
    QList<QVariantList> firstRows(const QList<std::pair<QString, Platform::BoundQuery>>& queries);
    // Appends the rows in one request, sent as send() is; throws DataError with the server's reason when
    // any is refused.
    void append(const QString& provider, const RowsToAppend& rows);
    // A stored procedure with its parameters, its answer not needed: sent as send() is.
    void call(const QString& provider, const QString& procedure, const QList<Platform::Param>& params);
    // The procedure once per parameter list, in order, each sent as send() is.
    void callEach(const QString& provider, const QString& procedure,
                  const QList<QList<Platform::Param>>& calls);

private:
    Platform::AppServer& m_server;
};

} // namespace Rules
