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

// A read sent among the writes (PostingSql::readLater): its values stand in the writes after it as
// EarlierValues; its row is known once the transaction's held requests were sent (the commit).
class LaterRow {
public:
    LaterRow() = default;
    explicit LaterRow(qint64 read) : m_read(read) {}
    QVariant value(int column) const { return Platform::earlierValue(m_read, column); }
    QVariantList row(const Platform::AppServer& server) const { return server.earlierRow(m_read); }

private:
    qint64 m_read = -1;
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
    // A query read on the server where it stands among the writes sent before and after it, so that what
    // they drew (a number, a balance) reaches the rows written with it without a round trip while the
    // rows it comes from are held; `missing`: the error when it finds no row or its first value is null.
    LaterRow readLater(const QString& provider, const Platform::BoundQuery& query,
                       const QString& missing = QString());
    // A stored procedure's first row, read where it stands among the writes as readLater reads a query.
    LaterRow readCall(const QString& provider, const QString& procedure, const QList<Platform::Param>& params,
                      const QString& missing = QString());
    // Appends the rows in one request, sent as send() is; throws DataError with the server's reason when
    // any is refused.
    void append(const QString& provider, const RowsToAppend& rows);
    // A stored procedure with its parameters, its answer not needed: sent as send() is.
    void call(const QString& provider, const QString& procedure, const QList<Platform::Param>& params);

private:
    Platform::AppServer& m_server;
};

} // namespace Rules
