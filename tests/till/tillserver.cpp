/*
 * Builds a temporary database (SQLite or PostgreSQL), starts a live server over it, and seeds it
 * with five operators and two warehouses. The seeding uses a connection of this object's own.
 * Tests read and write rows through exec and scalar on that connection, and can stop and restart
 * the server with stopServing and serveAgain. connectedMainWindow gives a main window pointed at
 * the server's current port. serveAgain reuses the port that stopServing saved, so stopServing
 * must run first.
 */
#include "tests/till/tillserver.h"

#include "platform/security/passwordhash.h"
#include "tests/support/bindvalues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace TillTest {

// The connection name carries this object's address, so two TillServers alive at once never share
// a named connection. Members initialise in declaration order, so m_database exists before
// m_server reads its settings.
TillServer::TillServer(Sedran::DbSettings::Kind kind)
    : m_connectionName(QStringLiteral("tilltest-%1").arg(quintptr(this))),
      m_database(TestSupport::TempDatabase::create(kind)),
      m_server(std::make_unique<TestSupport::LiveServer>(m_database->settings())) {
    const QString addOperator =
        QStringLiteral("insert into chaozhuoyuan (编号, 姓名, Pass, 属性) values (?, ?, ?, ?)");
    exec(addOperator, {u"01"_qs, u"收银员"_qs, Platform::hashPassword(kCashierPassword), u"前台操作员"_qs});
    exec(addOperator, {u"02"_qs, u"张三"_qs, Platform::hashPassword(u"zs"_qs), u"前台操作员"_qs});
    exec(addOperator, {u"03"_qs, u"经理"_qs, Platform::hashPassword(u"jl"_qs), u"后台操作员"_qs});
    // 空码 gets a null Pass, not the hash of an empty text. 留白's hash is made from the password with
    // its blanks kept.
    exec(addOperator, {u"04"_qs, u"空码"_qs, QVariant(), u"前台操作员"_qs});
    exec(addOperator, {u"05"_qs, u"留白"_qs, Platform::hashPassword(u" pad "_qs), u"前台操作员"_qs});
    exec(QStringLiteral("delete from chancu")); // in place of the new shop's 主仓
    // After the delete these two are the only warehouses.
    const QString addWarehouse = QStringLiteral("insert into chancu (仓库编号, 仓库名称) values (?, ?)");
    exec(addWarehouse, {u"1"_qs, u"总仓"_qs});
    exec(addWarehouse, {u"2"_qs, u"门店"_qs});
}

void TillServer::stopServing() {
    // The port is saved while the server still exists, because serveAgain needs it after the
    // reset.
    m_port = m_server->port();
    m_server.reset();
}

bool TillServer::serveAgain() {
    // Clients that took the old port in their settings find the new server there. The call returns
    // false when it could not listen on that port.
    m_server = std::make_unique<TestSupport::LiveServer>(m_database->settings(), nullptr, m_port);
    return m_server->isListening();
}

TillServer::~TillServer() {
    m_server.reset();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// The named connection is opened through m_database on first use and reused after that.
QSqlDatabase TillServer::db() {
    if (QSqlDatabase::contains(m_connectionName))
        return QSqlDatabase::database(m_connectionName);
    return m_database->connect(m_connectionName);
}

bool TillServer::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery query(db());
    // PostgreSQL prepares no schema statements: a statement without values runs as it stands.
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(sql);
    } else {
        // Values bind in list order to the statement's placeholders.
        query.prepare(sql);
        TestSupport::bindAll(query, values);
        done = query.exec();
    }
    if (done)
        return true;
    // The seed functions ignore this result, so a failed insert there shows only as this warning.
    qWarning() << query.lastError().text();
    return false;
}

// Closing and reopening the same named connection is what lets it work again after the server's
// database comes back.
bool TillServer::reconnect() {
    QSqlDatabase own = db();
    own.close();
    return own.open();
}

QVariant TillServer::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery query(db());
    query.prepare(sql);
    TestSupport::bindAll(query, values);
    // When the statement fails or returns no rows, the result is an invalid QVariant, so a
    // caller's toInt() gives 0.
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

Tolvin::TillConnectionSettings TillServer::settings() const {
    Tolvin::TillConnectionSettings settings;
    // Only the port is set; every other field keeps the TillConnectionSettings default.
    settings.port = m_server->port();
    return settings;
}

std::unique_ptr<Tolvin::TForm1> TillServer::connectedMainWindow() {
    auto form = std::make_unique<Tolvin::TForm1>(settings());
    // The result is null when ConnectToServer fails, so callers must check it before use.
    if (!form->ConnectToServer())
        return nullptr;
    return form;
}

} // namespace TillTest
