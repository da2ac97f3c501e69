// The back office started over the real programs while Server.ini names its PostgreSQL database wrongly
// (the password, the database's name, the port): it ends after "连接数据库失败!" without a word of the
// platform's, and the data server's line in the dispatcher's log (sockserver.log) says what to change.

#include "backoffice/shell/kavmain.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messagecapture.h"
#include "tests/e2e/installation.h"
#include "tests/runner/windowtest.h"
#include "tests/support/ports.h"
#include "tests/support/tempdatabase.h"

#include <QDir>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using namespace Platform;

class TestDatabaseSettings : public QObject {
    Q_OBJECT

private slots:
    void wrongSettingsEndTheStartAndTheLogSaysWhatToChange_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("said");
        const QString user = TestSupport::postgresSettings(QString()).pgUser;
        QTest::newRow("wrong password")
            << u"password"_s << u"not-the-password"_s
            << u"PostgreSQL 拒绝了用户“%1”的登录：请改正 Server.ini [database] 的 user、password"_s.arg(user);
        QTest::newRow("no such database") << u"name"_s << u"kv_no_such_shop"_s
                                          << u"PostgreSQL 中没有数据库“kv_no_such_shop”：请先用 sedran-setup "
                                             "--postgres 建立它，或改正 Server.ini [database] 的 name"_s;
        QTest::newRow("nothing at the port")
            << u"port"_s << QString::number(TestSupport::deadPort())
            << u"上没有 PostgreSQL 服务器应答：请确认它已启动，或改正 Server.ini [database] 的 host、port"_s;
    }
    void wrongSettingsEndTheStartAndTheLogSaysWhatToChange() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, said);
        if (!TestSupport::postgresAvailable())
            QSKIP("KV_PG_PORT is not set: no PostgreSQL to test with");
        const auto database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Postgres);
        E2e::Installation installation;
        installation.useDatabase(database->settings());
        IniFile ini(installation.filePath(u"Server.ini"_s));
        ini.load();
        ini.setValue(u"database"_s, key, value);
        ini.save();
        QVERIFY(installation.registerServer());
        QVERIFY(installation.startDispatcher());
        const QString previousDir = QDir::currentPath();
        QDir::setCurrent(installation.path());
        const auto back = qScopeGuard([&] { QDir::setCurrent(previousDir); });

        StartupSettings settings;
        settings.port = installation.port();
        TForm1 form(settings);
        MessageCapture capture;
        QVERIFY(!form.FormCreate());
        QCOMPARE(capture.texts(), QStringList{u"连接数据库失败!"_s});
        QVERIFY(capture.dialogs.isEmpty()); // no login
        QTRY_VERIFY2(installation.dispatcherLog().contains(said), qPrintable(installation.dispatcherLog()));
    }
};

KV_WINDOW_TEST(TestDatabaseSettings)
#include "tst_databasesettings.moc"
