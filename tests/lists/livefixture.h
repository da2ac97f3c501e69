#pragma once
// A live server over a temporary SQLite database, a client connection to it, and a test connection of
// its own for seeding and reading rows behind the client's back.

#include "platform/remote/socketconnection.h"
#include "tests/support/bindvalues.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

struct ListsLiveFixture {
    std::unique_ptr<TestSupport::TempDatabase> database;
    std::unique_ptr<TestSupport::LiveServer> server;
    std::unique_ptr<Platform::TSocketConnection> client;
    QString connectionName;

    void start(const QString& name) {
        connectionName = name;
        database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite);
        server = std::make_unique<TestSupport::LiveServer>(database->settings());
        client = server->connectClient();
        database->connect(name);
    }
    void stop() {
        client.reset();
        server.reset();
        QSqlDatabase::removeDatabase(connectionName);
        database.reset();
    }
    // Runs a statement on the test's own connection with bound values.
    bool exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(QSqlDatabase::database(connectionName));
        query.prepare(sql);
        TestSupport::bindAll(query, values);
        if (!query.exec()) {
            qWarning() << query.lastError().text();
            return false;
        }
        return true;
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(QSqlDatabase::database(connectionName));
        query.prepare(sql);
        TestSupport::bindAll(query, values);
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }
};
