#pragma once
// A live data server on a fresh database (SQLite, and PostgreSQL when the test cluster runs) for the save
// tests, with rows of goods, partners and cards to save against, and reads of what a save stored.

#include "platform/dataset/boundquery.h"
#include "platform/remote/socketconnection.h"
#include "rules/bills/billdocument.h"
#include "rules/bills/postingsql.h"
#include "svr/schema/database.h"
#include "tests/support/databasekind.h"
#include "tests/support/forwardingserver.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QSqlDatabase>
#include <QTest>
#include <functional>
#include <map>

namespace PostingTest {

using TestSupport::addDatabaseRows;

class LiveDatabase {
public:
    // Makes the database and server of the kind on first use, empties the tables a save writes otherwise.
    // Each kind keeps its own: the test functions run each kind in turn, and a database made afresh
    // for every switch cost most of the tests' time on PostgreSQL.
    void prepare(Sedran::DbSettings::Kind kind);
    void tearDown();

    Platform::TSocketConnection& client() { return *m_current->client; }
    const Sedran::DbSettings& settings() const { return m_current->db->settings(); }
    std::unique_ptr<Platform::TSocketConnection> connectClient() {
        return m_current->server->connectClient();
    }
    QSqlDatabase db() const;

    // Rows to save against.
    void addGoods(const QString& name, const QString& unit, double stock, const QString& warehouse,
                  double warehouseStock);
    void addExtraUnit(const QString& name, const QString& unit, double factor);
    void addCustomer(const QString& name, double f3, double f5);
    void addSupplier(const QString& name, double f3, double f5);
    void addLevel(const QString& name, double spending, double points);
    void addCard(const QString& number, const QString& level, int points, const QString& holder);
    void setCounter(const QString& column, int value);

    // Reading back.
    QVariant value(const QString& sql, const QVariantList& values = {}) const;
    QList<QVariantList> rows(const QString& sql, const QVariantList& values = {}) const;
    int count(const QString& table, const QString& where = QString(), const QVariantList& values = {}) const;
    // The goods' stock in its base unit, over every warehouse and in one warehouse.
    double goodsStock(const QString& name) const;
    double warehouseStock(const QString& name, const QString& warehouse) const;
    void exec(const QString& sql, const QVariantList& values = {}) const;
    // Stores rows into a table, each row's values in the order of `columns` (an invalid value is null).
    void insertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows) const;
    // One column of the rows a query returns to a client dataset, as texts in sorted order: what a window
    // opening that query would list (the provider's own command text gives way to the query's).
    QStringList listed(const Platform::BoundQuery& query, const QString& column,
                       const QString& provider = Rules::Providers::kStock);

    // Runs `work(connection, client)` for each of `clients` connections on its own thread, turning this
    // thread's event loop meanwhile (the server answers on it); false when they did not all end in time.
    // `errors` gets each failed client's DataError message.
    bool runClients(int clients, const std::function<void(Platform::TSocketConnection&, int)>& work,
                    int timeoutMs, QStringList& errors);

private:
    struct Instance {
        std::unique_ptr<TestSupport::TempDatabase> db;
        std::unique_ptr<TestSupport::LiveServer> server;
        std::unique_ptr<Platform::TSocketConnection> client;
        QString connection;
    };
    std::map<Sedran::DbSettings::Kind, Instance> m_instances;
    Instance* m_current = nullptr;
};

// Runs `fault` just before the given call of Fact_ku, that is with part of a bill's postings sent; a fault
// that throws fails that call as the server would.
class StockCallFault : public TestSupport::ForwardingServer {
public:
    StockCallFault(Platform::AppServer& target, int atStockCall, std::function<void()> fault)
        : ForwardingServer(target), m_at(atStockCall), m_fault(std::move(fault)) {}

    Platform::ExecuteResult execute(const QString& provider, const std::optional<QString>& sql,
                                    const QList<Platform::Param>& params) override {
        if (sql == QLatin1String("Fact_ku") && ++m_stockCalls == m_at)
            m_fault();
        return ForwardingServer::execute(provider, sql, params);
    }
    int stockCalls() const { return m_stockCalls; }

private:
    int m_at;
    std::function<void()> m_fault;
    int m_stockCalls = 0;
};

// A bill line of goods in its base unit, or in an extra unit of `factor` base units.
Rules::BillLine goodsLine(const QString& name, double quantity, double price, double factor = 0,
                          const QString& unit = QStringLiteral("瓶"));

// A bill of the type with the partner, dated 2024-05-07, in 主仓, taken in full (amount taken = total).
Rules::BillDocument bill(const QString& billType, const QString& partnerKind, const QString& partner,
                         const QList<Rules::BillLine>& lines);

} // namespace PostingTest
