#pragma once
// The back office's main window connected to a live server on a temporary database, with a SQL
// connection of the test's own to arrange and read rows.

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/startup.h"
#include "platform/remote/socketconnection.h"
#include "svr/schema/rightcaptions.h"
#include "tests/support/bindvalues.h"
#include "tests/support/databasekind.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <utility>

// The database of this run: the _pg runs of the tests work on the PostgreSQL cluster, the others on SQLite.
inline Sedran::DbSettings::Kind masterDataKind() {
    return TestSupport::rerunKind();
}

struct MasterFixture {
    std::unique_ptr<TestSupport::TempDatabase> database;
    std::unique_ptr<TestSupport::LiveServer> server;
    std::unique_ptr<Kavrel::TForm1> form;
    QString connection;

    // False when the database or the connection could not be made.
    bool start(const QString& name, Sedran::DbSettings::Kind kind = masterDataKind()) {
        connection = name;
        database = TestSupport::TempDatabase::create(kind);
        server = std::make_unique<TestSupport::LiveServer>(database->settings());
        database->connect(name);
        Kavrel::StartupSettings settings;
        settings.port = server->port();
        form = std::make_unique<Kavrel::TForm1>(settings);
        return Kavrel::ConnectAndTest(*form->SocketConnection1, *form->ClientDataSet2,
                                      QStringLiteral("127.0.0.1"));
    }
    void stop() {
        if (!form)
            return;
        form->FormModeTag = 1;
        form.reset();
        server.reset();
        database.reset();
        QSqlDatabase::removeDatabase(connection);
    }
    QSqlQuery sql(const QString& text, const QVariantList& values = {}) const {
        QSqlQuery query(QSqlDatabase::database(connection));
        query.prepare(text);
        TestSupport::bindAll(query, values);
        if (!query.exec())
            qWarning() << query.lastError().text() << text;
        return query;
    }
    // An operator's rights rows, as the rights editor makes them, with 修改 and 查看 (first, second) set on
    // the rows given only.
    void giveRights(const QString& name, const QHash<int, std::pair<bool, bool>>& rows) const {
        sql(QStringLiteral("delete from qian where Xinming = ?"), {name});
        const QStringList& captions = Sedran::operatorRightCaptions();
        for (int i = 0; i < captions.size(); ++i) {
            const auto [edit, view] = rows.value(i);
            sql(QStringLiteral("insert into qian (Xinming, Pianhao, Qianxian, edit, chakan, Yinxi) "
                               "values (?, '0009', ?, ?, ?, 0)"),
                {name, captions[i], edit, view});
        }
    }
    void giveRights(const QString& name, int row, bool edit, bool view) const {
        giveRights(name, {{row, {edit, view}}});
    }
    // Logs the operator in with those rights, the menu following them.
    void logInWithRights(const QString& name, const QHash<int, std::pair<bool, bool>>& rows) const {
        giveRights(name, rows);
        form->SetCurrentOperator(name);
        Kavrel::MainMenu::Of(*form)->ApplyMenuRights();
    }
    void logInWithRights(const QString& name, int row, bool edit, bool view) const {
        logInWithRights(name, {{row, {edit, view}}});
    }
    QVariant value(const QString& text, const QVariantList& values = {}) const {
        QSqlQuery query = sql(text, values);
        return query.next() ? query.value(0) : QVariant();
    }
};
