// The back office and the till started over the real programs while Server.ini names a PostgreSQL
// database they cannot use (a wrong password, in the file or in KV_PG_PASSWORD; a database's name that
// names none; a port where no PostgreSQL answers; a database made but never set up; one made in SQL_ASCII):
// each program ends after "连接数据库失败!" with, below it, the reason and the setting to change in
// Chinese, never the password itself; the data server's line in the dispatcher's log (sockserver.log)
// says the same.

#include "backoffice/shell/kavmain.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messagecapture.h"
#include "tests/e2e/installation.h"
#include "tests/runner/windowtest.h"
#include "tests/support/ports.h"
#include "tests/support/tempdatabase.h"
#include "till/pos.h"

#include <QDir>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace Platform;

class TestDatabaseSettings : public QObject {
    Q_OBJECT

private slots:
    void wrongSettingsEndTheStartWithWhatToChange_data() {
        QTest::addColumn<bool>("till");
        QTest::addColumn<QString>("key");   // of Server.ini [database], or KV_PG_PASSWORD, or "bare"
        QTest::addColumn<QString>("value"); // or, for a bare database, how it is made
        QTest::addColumn<QString>("said");
        const QString user = TestSupport::postgresSettings(QString()).pgUser;
        for (const bool till : {false, true}) {
            const char* program = till ? "till" : "back office";
            QTest::addRow("%s, wrong password in Server.ini", program)
                << till << u"password"_s << u"not-the-password"_s
                << u"PostgreSQL 拒绝了用户“%1”的登录（所用的密码取自 Server.ini [database] 的 "
                   u"password；写了它，"
                   "环境变量 KV_PG_PASSWORD 就不用）：请改正 Server.ini [database] 的 user、password"_s.arg(
                       user);
            QTest::addRow("%s, wrong KV_PG_PASSWORD", program)
                << till << u"KV_PG_PASSWORD"_s << u"not-the-password"_s
                << u"PostgreSQL 拒绝了用户“%1”的登录（所用的密码取自环境变量 KV_PG_PASSWORD，因为 Server.ini "
                   "[database] 没有写 password）"_s.arg(user);
            QTest::addRow("%s, no such database", program)
                << till << u"name"_s << u"kv_no_such_shop"_s
                << u"PostgreSQL 中没有数据库“kv_no_such_shop”：请检查 Server.ini [database] 的 name "
                   u"是否写对；"
                   "还没有建立它时，请用 sedran-setup --postgres 建立"_s;
            QTest::addRow("%s, nothing at the port", program)
                << till << u"port"_s << QString::number(TestSupport::deadPort())
                << u"上没有 PostgreSQL 服务器应答：请确认它已启动，或改正 Server.ini [database] 的 host、port"_s;
            QTest::addRow("%s, made but never set up", program)
                << till << u"bare"_s << QString() << u"中还没有本系统的数据表：请用 sedran-setup 建立"_s;
            QTest::addRow("%s, SQL_ASCII", program)
                << till << u"bare"_s
                << u"encoding 'SQL_ASCII' lc_collate 'C' lc_ctype 'C' template template0"_s
                << u"的编码是 SQL_ASCII，本系统需要 UTF8 编码的数据库"_s;
        }
    }
    void wrongSettingsEndTheStartWithWhatToChange() {
        QFETCH(bool, till);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, said);
        if (!TestSupport::postgresAvailable())
            QSKIP("KV_PG_PORT is not set: no PostgreSQL to test with");
        const auto database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Postgres);
        E2e::Installation installation;
        installation.useDatabase(database->settings());
        std::unique_ptr<TestSupport::BarePostgresDatabase> bare;
        IniFile ini(installation.filePath(u"Server.ini"_s));
        ini.load();
        if (key == u"bare"_s) {
            bare = std::make_unique<TestSupport::BarePostgresDatabase>(value);
            ini.setValue(u"database"_s, u"name"_s, bare->name());
        } else if (key != u"KV_PG_PASSWORD"_s) {
            ini.setValue(u"database"_s, key, value);
        }
        ini.save();
        QVERIFY(installation.registerServer());
        // The dispatcher, and the data server it starts, read the password from their environment.
        const QByteArray password = qgetenv("KV_PG_PASSWORD");
        if (key == u"KV_PG_PASSWORD"_s)
            qputenv("KV_PG_PASSWORD", value.toUtf8());
        const bool started = installation.startDispatcher();
        qputenv("KV_PG_PASSWORD", password);
        QVERIFY(started);
        const QString previousDir = QDir::currentPath();
        QDir::setCurrent(installation.path());
        const auto back = qScopeGuard([&] { QDir::setCurrent(previousDir); });

        MessageCapture capture;
        if (till) {
            Tolvin::TillConnectionSettings settings;
            settings.port = installation.port();
            Tolvin::TForm1 form(settings);
            QVERIFY(!form.FormCreate());
        } else {
            Kavrel::StartupSettings settings;
            settings.port = installation.port();
            Kavrel::TForm1 form(settings);
            QVERIFY(!form.FormCreate());
        }
        QCOMPARE(capture.shown.size(), 1);
        const QString shown = capture.last().text;
        QVERIFY2(shown.startsWith(u"连接数据库失败!\n\n"_s) && shown.contains(said), qPrintable(shown));
        QCOMPARE(capture.last().icon(), int(MbIconWarning));
        QVERIFY2(!shown.contains(u"not-the-password"_s), qPrintable(shown));
        QVERIFY(capture.dialogs.isEmpty()); // no login
        QTRY_VERIFY2(installation.dispatcherLog().contains(said), qPrintable(installation.dispatcherLog()));
        QVERIFY(!installation.dispatcherLog().contains(u"not-the-password"_s));
    }
};

KV_WINDOW_TEST(TestDatabaseSettings)
#include "tst_databasesettings.moc"
