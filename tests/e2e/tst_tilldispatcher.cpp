// The till started where no dispatcher runs yet (the cashier's machine switched on before the office's):
// it starts the dispatcher beside it, as the back office does, and reaches its login. That dispatcher
// serves every client while any is connected: the back office's connection, made while the till runs, is
// served after the till has ended, and the dispatcher ends once that connection has gone too.

#include "platform/dataset/clientdataset.h"
#include "platform/dispatcher/dispatcherstart.h"
#include "platform/remote/socketconnection.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/e2e/installation.h"
#include "tests/runner/windowtest.h"
#include "tests/support/ports.h"
#include "tests/support/tempdatabase.h"
#include "till/pos.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>

using namespace Qt::StringLiterals;
using namespace Platform;

class TestTillDispatcher : public QObject {
    Q_OBJECT

private slots:
    void aTillStartedFirstStartsTheDispatcherForEveryClient() {
        const auto database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite);
        E2e::Installation installation;
        installation.useDatabase(database->settings());
        QVERIFY(installation.registerServer());
        // The port the programs read, as ./run.sh writes it; nothing listens there yet.
        const quint16 port = TestSupport::listenPort();
        IniFile ini(installation.filePath(u"Server.ini"_s));
        ini.load();
        ini.setValue(u"socket"_s, u"port"_s, QString::number(port));
        ini.save();
        QVERIFY(!IsListening(u"127.0.0.1"_s, port, 200));
        const QString previousDir = QDir::currentPath();
        QDir::setCurrent(installation.path());
        const auto back = qScopeGuard([&] { QDir::setCurrent(previousDir); });

        Tolvin::TillConnectionSettings settings;
        settings.port = port;
        settings.dispatcher = DispatcherStart::besideProgram(
            QFileInfo(E2e::program(u"sockserver"_s)).absolutePath(), installation.path(), port);
        auto till = std::make_unique<Tolvin::TForm1>(settings);
        TSocketConnection office; // the back office, started while the till's login stands
        office.Port = port;
        MessageCapture capture;
        capture.onDialog = [&](QDialog& login) {
            office.Open();
            login.reject(); // no cashier logs in: the till ends
        };
        QVERIFY(!till->FormCreate());
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(capture.dialogs, QStringList{u"Form15"_s});
        QVERIFY(office.Connected());
        QVERIFY(QFileInfo::exists(installation.filePath(u"sockserver.log"_s)));
        till.reset();

        // Longer than a dispatcher started to end with its last client waits after that client.
        QTest::qWait(3000);
        QVERIFY(IsListening(u"127.0.0.1"_s, port, 1000));
        ClientDataSet counters;
        counters.SetRemoteServer(&office);
        counters.ProviderName = Rules::Providers::kCounters;
        counters.CommandText = u"select * from baobiao"_s;
        counters.Open();
        QCOMPARE(counters.RecordCount(), 1);
        // Gone with its last client: the port is free again. (A connection to see whether it listens would
        // be a client of its own, and keep it.)
        office.Close();
        QTRY_VERIFY_WITH_TIMEOUT(QTcpServer().listen(QHostAddress::LocalHost, port), 30000);
    }
};

KV_WINDOW_TEST(TestTillDispatcher)
#include "tst_tilldispatcher.moc"
