// The shop on a machine where the usual place of the socket folder was taken first (by another user where
// the test runs as root, else a folder opened to others or a link): sockserver, the sedran it starts on a
// SQLite database and two clerks' connections, each saving. The data server's sockets and lock file lie in
// the next choice, where the dispatcher finds them; the connections are handed over, not relayed; the
// dispatcher's log says once why the usual place was passed over; and both saves are stored.

#include "platform/comreg/classobject.h"
#include "platform/remote/clienttransaction.h"
#include "platform/remote/socketconnection.h"
#include "rules/providers/catalogue.h"
#include "svr/comtestclass.h"
#include "tests/e2e/installation.h"
#include "tests/runner/testentry.h"
#include "tests/support/socketfolders.h"
#include "tests/support/tempdatabase.h"

#include <QFileInfo>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace Platform;
using TestSupport::SocketFolders;
using TestSupport::Taken;

class TestSocketFolderShop : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> m_database;
    int m_round = 0;

    // One clerk's save, in a transaction of its own on a connection of its own.
    void save(quint16 port, int number) {
        TSocketConnection clerk;
        clerk.Port = port;
        clerk.Open();
        ClientTransaction transaction(clerk);
        clerk.execute(Rules::Providers::kAnySql, u"insert into dianwei (名称) values (?)"_s,
                      {Param{QString(), FieldType::Text, u"folder-%1-%2"_s.arg(m_round).arg(number)}});
        transaction.commit();
    }

private slots:
    void initTestCase() { m_database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite); }

    void savesGetThroughWhereTheUsualFolderIsTaken_data() {
        QTest::addColumn<QString>("usual"); // the choice taken first
        QTest::addColumn<int>("taken");     // TestSupport::Taken, as root
        QTest::addColumn<int>("otherwise"); // and as another user
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("said");
        // The shop stopped before: the shared temporary folder's choice comes after the home folder's now.
        QTest::newRow("the temporary folder's, with no session folder")
            << u"temp"_s << int(Taken::ByAnotherUser) << int(Taken::OpenToAll) << u"home"_s << false;
        QTest::newRow("the session folder")
            << u"session"_s << int(Taken::ByAnotherUser) << int(Taken::ByALink) << u"home"_s << true;
        QTest::newRow("the home folder's, with no session folder")
            << u"home"_s << int(Taken::ByAnotherUser) << int(Taken::OpenToAll) << u"temp"_s << true;
    }
    void savesGetThroughWhereTheUsualFolderIsTaken() {
        QFETCH(QString, usual);
        QFETCH(int, taken);
        QFETCH(int, otherwise);
        QFETCH(QString, next);
        QFETCH(bool, said);
        SocketFolders folders; // for this process and the programs it starts
        QVERIFY(folders.isValid());
        const auto folderOf = [&](const QString& choice) {
            return choice == u"session" ? folders.run()
                   : choice == u"home"  ? folders.inHome()
                                        : folders.inTemp();
        };
        if (usual != u"session")
            folders.withoutSessionFolder();
        else
            QVERIFY(::rmdir(QFile::encodeName(folders.run()).constData()) == 0);
        QVERIFY(TestSupport::takeFolder(folderOf(usual),
                                        Taken(TestSupport::canMakeAnotherUsersFolder() ? taken : otherwise)));

        E2e::Installation installation;
        installation.useDatabase(m_database->settings());
        QVERIFY(installation.registerServer());
        QVERIFY(installation.startDispatcher());
        ++m_round;
        for (int clerk = 0; clerk < 2; ++clerk) {
            try {
                save(installation.port(), clerk);
            } catch (const std::exception& e) {
                QFAIL(e.what());
            }
        }

        TSocketConnection office;
        office.Port = installation.port();
        QCOMPARE(office
                     .fetch(Rules::Providers::kAnySql, u"select 名称 from dianwei where 名称 like ?"_s,
                            {Param{QString(), FieldType::Text, u"folder-%1-%"_s.arg(m_round)}})
                     .rows.size(),
                 2);
        const LocalSockets sockets = localSockets(Sedran::kComtestClsid);
        QCOMPARE(QFileInfo(sockets.handover).path(), folderOf(next));
        QVERIFY(QFileInfo::exists(sockets.classObject));
        QVERIFY(QFileInfo::exists(sockets.handover));
        QVERIFY(installation.runningServer() != 0); // its lock file lies beside them
        QVERIFY(QFileInfo::exists(sockets.classObject + u".lock"_s));

        const QString log = installation.dispatcherLog();
        QVERIFY2(!log.contains(u"转发"_s), qPrintable(log)); // handed over, not relayed
        if (said) {
            const QString passed = usual == u"session" ? folders.inSession() : folderOf(usual);
            QVERIFY2(log.count(passed) == 1 && log.contains(u"改用 "_s + folderOf(next)), qPrintable(log));
        } else {
            QVERIFY2(!log.contains(u"不可用"_s), qPrintable(log));
        }
    }
};

KV_TEST_CORE(TestSocketFolderShop)
#include "tst_takensocketfolder.moc"
