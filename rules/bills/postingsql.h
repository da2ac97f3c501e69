#pragma once
// The requests of a save on the client's session: statements with bound values, rows read back, rows
// appended. Every request goes through a named provider of the data server; a refused row is an error,
// so that the save's transaction never commits half a packet.

#include "platform/dataset/appserver.h"

#include <QVariantList>

namespace Rules {

// The providers the save talks through.
namespace Providers {
inline const QString kSuppliers = QStringLiteral("DataSetProvider3");
inline const QString kCustomers = QStringLiteral("DataSetProvider7");
inline const QString kCounters = QStringLiteral("DataSetProvider12");
inline const QString kHistory = QStringLiteral("DataSetProvider17");
inline const QString kDaySums = QStringLiteral("DataSetProvider20");
inline const QString kCustomerLedger = QStringLiteral("DataSetProvider23");
inline const QString kSupplierLedger = QStringLiteral("DataSetProvider24");
inline const QString kLevels = QStringLiteral("DataSetProvider26");
inline const QString kCards = QStringLiteral("DataSetProvider28");
inline const QString kJournal = QStringLiteral("DataSetProvider29");
inline const QString kStock = QStringLiteral("DataSetProvider33");
inline const QString kOrders = QStringLiteral("DataSetProvider35");
} // namespace Providers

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
    // The rows of a query with '?' placeholders.
    Platform::DataPacket rows(const QString& provider, const QString& sql, const QVariantList& values = {});
    // The first row of a query, empty when there is none.
    QVariantList firstRow(const QString& provider, const QString& sql, const QVariantList& values = {});
    // Appends the rows in one request; throws DataError with the server's reason when any is refused.
    void append(const QString& provider, const RowsToAppend& rows);
    // A stored procedure with its parameters.
    void call(const QString& provider, const QString& procedure, const QList<Platform::Param>& params);
    // The procedure once per parameter list, all sent before the answers are awaited.
    void callEach(const QString& provider, const QString& procedure,
                  const QList<QList<Platform::Param>>& calls);

private:
    Platform::AppServer& m_server;
};

} // namespace Rules
