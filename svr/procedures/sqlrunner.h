#pragma once
// Running the procedures' SQL on the session's connection: bound values only, failures as DataError,
// and the few spots where SQLite and PostgreSQL differ.

#include "platform/dataset/datapacket.h"
#include "platform/remote/fieldvalues.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

namespace Sedran {

struct TableDef;

class SqlRunner {
public:
    explicit SqlRunner(const QSqlDatabase& db) : m_db(db) {}

    // Binds in order and executes; throws DataError with the database's message. The statement stays
    // prepared for the connection: the query is valid until the next run of the same text.
    QSqlQuery& run(const QString& sql, const QVariantList& values = {}) const;
    qint64 runCount(const QString& sql, const QVariantList& values = {}) const; // rows affected
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;

    const QSqlDatabase& db() const { return m_db; }

private:
    QSqlDatabase m_db;
};

// "<column> = ?" for a right-trimmed argument: the database stores texts right-trimmed and compares
// them without regard to case (and a bare date as its midnight).
QString sameText(const QString& column);

// Every remaining row of a query as a packet; field types and names come from the table where it has the
// column, else from the values.
Platform::DataPacket packetFromQuery(QSqlQuery& query, const TableDef* table = nullptr);

// A value as a packet carries it for its field type.
QVariant packetValue(const QVariant& value, Platform::FieldType type);

} // namespace Sedran
