#pragma once
// A live server on a temporary database (SQLite, or PostgreSQL when the test cluster runs) with the
// till's operators and warehouses, a test connection of its own for seeding and reading rows, and the
// till's main window connected to it as at start, without the login.

#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"
#include "till/pos.h"

#include <QSqlDatabase>

namespace TillTest {

// The operators every till test finds: 收银员 and 张三 are front-desk operators, 经理 works in the back
// office, 空码 has no password and 留白 a password stored with blanks around it.
inline const QString kCashierPassword = QStringLiteral("1234");

class TillServer {
public:
    explicit TillServer(Sedran::DbSettings::Kind kind = Sedran::DbSettings::Kind::Sqlite);
    ~TillServer();

    // A statement on the test's own connection with bound values; false (and a warning) when it fails.
    bool exec(const QString& sql, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // The test's own connection made again, after the database server it went with is back.
    bool reconnect();

    // The data server goes away, as when its process ends: every client's connection breaks. The database
    // stays for reading.
    void stopServing();
    // A data server serves the database again where the last one did.
    bool serveAgain();

    // The main window as the program has it after its connection test, the login left out.
    std::unique_ptr<Tolvin::TForm1> connectedMainWindow();
    Tolvin::TillConnectionSettings settings() const;

private:
    QSqlDatabase db();
    QString m_connectionName;
    std::unique_ptr<TestSupport::TempDatabase> m_database;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    quint16 m_port = 0; // where the stopped server served
};

} // namespace TillTest
