#pragma once
// What the sale window's tests share: a working directory of their own (for "Pos.ini"), a live server on
// SQLite or PostgreSQL seeded by the test, the main window connected to it with the cashier 收银员 logged in,
// and the sale window opened over it, shown and active.

#include "platform/ui/messagecapture.h"
#include "tests/till/tillserver.h"
#include "till/poskaidan.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace TillTest {

class SaleSession {
public:
    explicit SaleSession(const std::function<void(TillServer&)>& seed = {},
                         Sedran::DbSettings::Kind kind = Sedran::DbSettings::Kind::Sqlite);
    ~SaleSession();

    bool ready() const { return bool(m_main); }
    TillServer& server() { return *m_server; }
    Tolvin::TForm1& main() { return *m_main; }
    // The folder the test started in, where screenshots go.
    QString startDir() const { return m_startDir; }

    std::unique_ptr<Tolvin::TForm9> openSaleWindow(int mode = Tolvin::SaleMode);

private:
    QString m_startDir;
    QTemporaryDir m_dir;
    std::unique_ptr<TillServer> m_server;
    std::unique_ptr<Tolvin::TForm1> m_main;
};

// The cashier at the sale window: a code or barcode, or a card number, typed into its box and entered.
void ring(Tolvin::TForm9& window, const QString& entry);
void useCard(Tolvin::TForm9& window, const QString& number);
// The gift dialog that F7 opens next takes the first gift it offers, as a double-click on it does.
void takeFirstGift(Platform::MessageCapture& capture);
// The cashier types into the current line's cell of `field`, replacing its text; the editor stays open.
// False when the cell opens no editor.
bool typeInCell(Tolvin::TForm9& window, const QString& field, const QString& text);

// Runs a test class, made with the database kind, on SQLite and, when the test cluster runs, on PostgreSQL.
template <class TestClass> int RunOnEachDatabase(int argc, char** argv) {
    TestClass onSqlite(Sedran::DbSettings::Kind::Sqlite);
    int status = QTest::qExec(&onSqlite, argc, argv);
    if (TestSupport::postgresAvailable()) {
        TestClass onPostgres(Sedran::DbSettings::Kind::Postgres);
        status |= QTest::qExec(&onPostgres, argc, argv);
    }
    return status;
}

} // namespace TillTest
