/*
 * Builds each test's world in dependency order and tears it down in reverse: a temporary database,
 * a live server over its settings, a direct connection named "admin" for sql() and column(), then
 * the main form connected to the server's port, set to the administrator, with its main menu
 * installed. A setup or SQL failure calls qFatal, which ends the whole test run rather than one
 * case.
 */
#include "tests/admin/adminfixture.h"

#include "backoffice/shell/menu/menurights.h"
#include "backoffice/shell/startup.h"
#include "platform/remote/socketconnection.h"
#include "tests/support/bindvalues.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QSqlError>
#include <QTest>

namespace AdminTest {

using namespace Qt::StringLiterals;

// The server needs the database's settings and the form needs the server's port, so these steps
// keep this order.
Fixture::Fixture(Sedran::DbSettings::Kind kind) : m_kind(kind) {
    m_database = TestSupport::TempDatabase::create(kind);
    m_server = std::make_unique<TestSupport::LiveServer>(m_database->settings());
    m_database->connect(u"admin"_s);
    Kavrel::StartupSettings settings;
    settings.port = m_server->port();
    m_form = std::make_unique<Kavrel::TForm1>(settings);
    if (!Kavrel::ConnectAndTest(*m_form->SocketConnection1, *m_form->ClientDataSet2, u"127.0.0.1"_s))
        qFatal("no connection to the test server");
    m_form->SetCurrentOperator(Kavrel::kAdministratorName);
    m_menu = &Kavrel::installMainMenu(*m_form);
    m_form->resize(1024, 720);
    m_form->show();
}

Fixture::~Fixture() {
    m_form->FormModeTag = 1;
    // Sub-windows are deleted while the form still exists, then the form goes before the server it
    // talks to.
    for (QMdiSubWindow* sub : m_form->MdiArea->subWindowList())
        delete sub;
    m_form.reset();
    m_server.reset();
    // The "admin" connection name is global to the process, so the tests reset one fixture before
    // making the next.
    QSqlDatabase::removeDatabase(u"admin"_s);
}

void Fixture::addDatabaseColumn() {
    QTest::addColumn<Sedran::DbSettings::Kind>("kind");
    QTest::newRow("sqlite") << Sedran::DbSettings::Kind::Sqlite;
    // SQLite always gets a row; the PostgreSQL row appears only when postgresAvailable() says so.
    if (TestSupport::postgresAvailable())
        QTest::newRow("postgres") << Sedran::DbSettings::Kind::Postgres;
}

QString Fixture::writeOrder() const {
    // Used in ORDER BY so rows come back in the order they were written: SQLite's rowid, kv_seq on
    // the other kind.
    return m_kind == Sedran::DbSettings::Kind::Sqlite ? u"rowid"_s : u"kv_seq"_s;
}

QSqlQuery Fixture::sql(const QString& text, const QVariantList& values) {
    QSqlQuery query(QSqlDatabase::database(u"admin"_s));
    if (!query.prepare(text))
        qFatal("%s", qPrintable(query.lastError().text()));
    TestSupport::bindAll(query, values);
    if (!query.exec())
        qFatal("%s", qPrintable(query.lastError().text()));
    return query;
}

QVariantList Fixture::column(const QString& text, const QVariantList& values) {
    QSqlQuery query = sql(text, values);
    QVariantList result;
    while (query.next())
        result << query.value(0);
    return result;
}

void Fixture::screenshot(QWidget& window, const QString& name) {
    // The folder is relative to the current directory and made if missing; a failed save is not
    // reported.
    const QString folder = QDir::currentPath() + u"/screenshots"_s;
    QDir().mkpath(folder);
    window.grab().save(folder + u"/"_s + name + u".png"_s);
}

} // namespace AdminTest
