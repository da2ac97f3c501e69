#pragma once
// A live server on a temporary database with a few operators besides the seed administrator, shared by
// the login and password tests.

#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QSqlDatabase>

namespace ShellTest {

struct OperatorRow {
    QString name;
    QVariant pass; // stored as given: a hash, plain text of an older database, or null
    QString kind;  // 属性
};

class ShellServer {
public:
    explicit ShellServer(Sedran::DbSettings::Kind kind = Sedran::DbSettings::Kind::Sqlite);
    ~ShellServer();

    void addOperator(const OperatorRow& row);
    QVariant storedPass(const QString& name);
    // Whether the operator's stored password is this one (hashed or, from an older database, plain).
    bool holdsPassword(const QString& name, const QString& password);
    void setStoredPass(const QString& name, const QVariant& pass);
    void removeOperator(const QString& name);

    TestSupport::LiveServer& server() { return *m_server; }
    int port() const { return m_server->port(); }

private:
    QString connectionName() const;
    QSqlDatabase db();
    std::unique_ptr<TestSupport::TempDatabase> m_database;
    std::unique_ptr<TestSupport::LiveServer> m_server;
};

} // namespace ShellTest
