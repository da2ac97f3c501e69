/*
 * Test fixture that starts a live server on a fresh temporary database and edits the operator
 * table (chaozhuoyuan) directly through its own Qt SQL connection, so tests can seed and inspect
 * rows behind the server's back. The constructor creates the database first and hands its settings
 * to the server. The destructor stops the server, then drops the named connection. Every helper
 * goes through db(), which opens that connection on first use and reuses it afterwards.
 */
#include "tests/shell/shellserver.h"

#include "platform/security/passwordhash.h"
#include "tests/support/bindvalues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace ShellTest {

namespace {

// Prepares, binds the values in order and runs one statement; a failure at either step ends the
// test process with the driver's error text, so a broken fixture never leaves half-seeded data
// behind.
void exec(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        qFatal("%s", qPrintable(query.lastError().text()));
    TestSupport::bindAll(query, values);
    if (!query.exec())
        qFatal("%s", qPrintable(query.lastError().text()));
}

} // namespace

// m_database is declared before m_server, so the database exists when the server reads its
// settings.
ShellServer::ShellServer(Sedran::DbSettings::Kind kind)
    : m_database(TestSupport::TempDatabase::create(kind)),
      m_server(std::make_unique<TestSupport::LiveServer>(m_database->settings())) {}

ShellServer::~ShellServer() {
    // The server is stopped before the test connection is dropped; the temporary database itself
    // goes later, when its member is destroyed.
    m_server.reset();
    QSqlDatabase::removeDatabase(connectionName());
}

QString ShellServer::connectionName() const {
    // Built from the object's address so two fixtures alive at once never share a connection; an
    // object at address 4096 gets "shelltest-4096".
    return QStringLiteral("shelltest-%1").arg(quintptr(this));
}

QSqlDatabase ShellServer::db() {
    if (QSqlDatabase::contains(connectionName()))
        return QSqlDatabase::database(connectionName());
    return m_database->connect(connectionName());
}

void ShellServer::addOperator(const OperatorRow& row) {
    // 编号 takes the first four characters of the name: "收银员" is kept whole, a six-character name is
    // cut to four.
    exec(db(), QStringLiteral("insert into chaozhuoyuan (编号, 姓名, Pass, 属性) values (?, ?, ?, ?)"),
         {row.name.left(4), row.name, row.pass, row.kind});
}

bool ShellServer::holdsPassword(const QString& name, const QString& password) {
    return Platform::verifyPassword(password, storedPass(name).toString());
}

QVariant ShellServer::storedPass(const QString& name) {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("select Pass from chaozhuoyuan where 姓名 = ?"));
    query.addBindValue(name);
    // A failed query or an unknown operator gives an invalid QVariant, which holdsPassword turns
    // into an empty string before verifying.
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

void ShellServer::setStoredPass(const QString& name, const QVariant& pass) {
    exec(db(), QStringLiteral("update chaozhuoyuan set Pass = ? where 姓名 = ?"), {pass, name});
}

void ShellServer::removeOperator(const QString& name) {
    exec(db(), QStringLiteral("delete from chaozhuoyuan where 姓名 = ?"), {name});
}

} // namespace ShellTest
