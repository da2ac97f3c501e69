#pragma once
// A shop for the benchmarks that go through the programs as installed: a temporary database seeded with
// goods, a bare connection of the benchmark's own beside it, and sockserver (which starts sedran) serving
// the database on a free port.

#include "bench/shopdata.h"
#include "tests/e2e/installation.h"
#include "tests/support/tempdatabase.h"

#include <memory>

namespace Bench {

class SeededShop {
public:
    SeededShop(Sedran::DbSettings::Kind kind, int goods);
    ~SeededShop();
    SeededShop(const SeededShop&) = delete;
    SeededShop& operator=(const SeededShop&) = delete;

    // Whether the server was registered and the dispatcher listens.
    bool started() const { return m_started; }
    int port() const { return m_installation->port(); }
    const Sedran::DbSettings& settings() const { return m_db->settings(); }
    BareStatements& bare() { return *m_bare; }

private:
    std::unique_ptr<TestSupport::TempDatabase> m_db;
    QSqlDatabase m_raw;
    std::unique_ptr<BareStatements> m_bare;
    std::unique_ptr<E2e::Installation> m_installation;
    bool m_started = false;
};

} // namespace Bench
