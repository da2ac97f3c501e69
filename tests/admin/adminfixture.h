#pragma once
// A main window with the main menu, connected to a live server on a temporary SQLite database, and
// direct SQL on that database to prepare and check rows.

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QSqlQuery>
#include <memory>

namespace AdminTest {

class Fixture {
public:
    explicit Fixture(Sedran::DbSettings::Kind kind = Sedran::DbSettings::Kind::Sqlite);
    ~Fixture();

    // The kinds of database to run a case on: SQLite always, PostgreSQL when a test cluster is named.
    static void addDatabaseColumn();
    // The column that holds a table's write order on this database (for checks of rights rows).
    QString writeOrder() const;

    Kavrel::TForm1& form() { return *m_form; }
    Kavrel::MainMenu& menu() { return *m_menu; }

    // Runs a statement with bound values; fails the test on an error.
    QSqlQuery sql(const QString& text, const QVariantList& values = {});
    // The first column of every row of a query.
    QVariantList column(const QString& text, const QVariantList& values = {});
    // Saves a picture of the window under the build tree's screenshots folder.
    static void screenshot(QWidget& window, const QString& name);

private:
    Sedran::DbSettings::Kind m_kind;
    std::unique_ptr<TestSupport::TempDatabase> m_database;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<Kavrel::TForm1> m_form;
    Kavrel::MainMenu* m_menu = nullptr;
};

} // namespace AdminTest
