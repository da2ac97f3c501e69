#include "bench/seededshop.h"

namespace Bench {

namespace {
const QString kRawConnection = QStringLiteral("bench-raw");
}

SeededShop::SeededShop(Sedran::DbSettings::Kind kind, int goods)
    : m_db(TestSupport::TempDatabase::create(kind)), m_raw(m_db->connect(kRawConnection)) {
    seedGoods(m_raw, goods);
    m_bare = std::make_unique<BareStatements>(m_raw);
    m_installation = std::make_unique<E2e::Installation>();
    m_installation->useDatabase(m_db->settings());
    m_started = m_installation->registerServer() && m_installation->startDispatcher();
}

SeededShop::~SeededShop() {
    // The programs end before the database goes; the bare connection is closed before its name is freed.
    m_installation.reset();
    m_bare.reset();
    m_raw = QSqlDatabase();
    QSqlDatabase::removeDatabase(kRawConnection);
}

} // namespace Bench
