// The folder of the user's local sockets: the first of the session folder, the home folder's and the
// temporary folder's that is the user's alone, made 0700; a choice another user made first or opened, a link
// or a file in its place, or a path a socket's address cannot hold, is passed over and why is said; with no
// choice left, the class object gets a bare name in the temporary folder and there is no handover socket.

#include "platform/comreg/classobject.h"
#include "platform/comreg/socketfolder.h"
#include "tests/runner/testentry.h"
#include "tests/support/socketfolders.h"

#include <QtTest>

using namespace Platform;
using namespace Qt::StringLiterals;
using TestSupport::SocketFolders;
using TestSupport::Taken;

namespace {
// The identifier whose local socket names each case checks.
const QString kFolderClsid = QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");
} // namespace

// init builds a new SocketFolders for each case, and choice maps a row's label to a path inside
// it. An unknown or empty label maps to an empty path, which is what privateSocketFolder returns
// when no choice is left.
class TestSocketFolder : public QObject {
    Q_OBJECT
    std::unique_ptr<SocketFolders> m_folders;

    // The choice a row names.
    QString choice(const QString& which) const {
        // "session" is the choice inside the session folder, "session folder" is the folder run()
        // gives, and "cache folder" is the folder that holds the home folder's choice.
        if (which == u"session")
            return m_folders->inSession();
        if (which == u"session folder")
            return m_folders->run();
        if (which == u"home")
            return m_folders->inHome();
        if (which == u"cache folder")
            return QFileInfo(m_folders->inHome()).path();
        if (which == u"temp")
            return m_folders->inTemp();
        return QString();
    }

private slots:
    // Every case starts from fresh folders, checked to be usable before anything relies on them,
    // and from a fixed name suffix.
    void init() {
        m_folders = std::make_unique<SocketFolders>();
        QVERIFY(m_folders->isValid());
        qputenv("KV_LOCAL_NAME_SUFFIX", "tst-folder");
    }
    // The folders go first, then the suffix, so the next case's init starts with neither.
    void cleanup() {
        m_folders.reset();
        qunsetenv("KV_LOCAL_NAME_SUFFIX");
    }

    // Each row removes choices from the front: the session folder present, only a home, or
    // neither. chosen names the choice that must win.
    void theFirstChoiceThereIsHoldsTheSockets_data() {
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("home");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("the session folder") << true << true << u"session"_s;
        QTest::newRow("no session folder: the home folder's") << false << true << u"home"_s;
        QTest::newRow("nor a home: the temporary folder's") << false << false << u"temp"_s;
    }
    void theFirstChoiceThereIsHoldsTheSockets() {
        QFETCH(bool, session);
        QFETCH(bool, home);
        QFETCH(QString, chosen);
        if (!session)
            m_folders->withoutSessionFolder();
        if (!home)
            m_folders->withoutHome();
        // passedOver starts non-empty, so the check below proves privateSocketFolder clears it
        // when nothing was passed over.
        QString passedOver = u"unset"_s;
        QCOMPARE(privateSocketFolder(u"name"_s, &passedOver), choice(chosen));
        QCOMPARE(passedOver, QString());
        QFileInfo made(choice(chosen));
        QVERIFY(made.isDir() && !made.isSymLink());
        QCOMPARE(made.ownerId(), ::getuid());
        // 0x0077 covers the group and other read, write and execute bits of
        // QFileDevice::Permissions, and all of them must be clear.
        QCOMPARE(int(made.permissions() & 0x0077), 0);            // nothing for the group or the others
        QCOMPARE(privateSocketFolder(u"name"_s), choice(chosen)); // the same for every program

        // localSockets puts the class object in the chosen folder and agrees with classObjectName.
        // The handover socket is the class object's path with .handover added, and there is no
        // problem text when nothing was passed over.
        const LocalSockets sockets = localSockets(kFolderClsid);
        QCOMPARE(QFileInfo(sockets.classObject).path(), choice(chosen));
        QCOMPARE(classObjectName(kFolderClsid), sockets.classObject);
        QCOMPARE(sockets.handover, sockets.classObject + u".handover"_s);
        QCOMPARE(sockets.problem, QString());
    }

    // The case of a shop stopped before: another user made the shared temporary folder's choice first.
    void theTemporaryFolderTakenFirstChangesNothing() {
        // Home comes before the temporary folder, so while a home exists the spoilt temporary
        // choice is never reached: the handover lands in the home folder's choice, and no problem
        // is reported.
        m_folders->withoutSessionFolder();
        // Making a folder that belongs to another user needs root. Without root, a folder open to
        // all is used instead.
        const Taken taken =
            TestSupport::canMakeAnotherUsersFolder() ? Taken::ByAnotherUser : Taken::OpenToAll;
        QVERIFY(TestSupport::takeFolder(m_folders->inTemp(), taken));
        const LocalSockets sockets = localSockets(kFolderClsid);
        QCOMPARE(QFileInfo(sockets.handover).path(), m_folders->inHome());
        QCOMPARE(sockets.problem, QString());
    }

    // which names the choice to spoil and taken how to spoil it. next is the choice expected
    // instead, empty when none is left, and reason is a fragment the passed-over text must
    // contain.
    void aChoiceNotTheUsersAloneIsPassedOverAndSaid_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("taken"); // Taken
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the session folder another user's")
            << u"session folder"_s << int(Taken::ByAnotherUser) << u"home"_s << u"属于其他用户 (uid 65534)"_s;
        QTest::newRow("the session folder open to the group")
            << u"session folder"_s << int(Taken::OpenToTheGroup) << u"home"_s << u"权限 750"_s;
        QTest::newRow("the session folder a link")
            << u"session folder"_s << int(Taken::ByALink) << u"home"_s << u"是一个链接"_s;
        QTest::newRow("its kv another user's")
            << u"session"_s << int(Taken::ByAnotherUser) << u"home"_s << u"它属于其他用户 (uid 65534)"_s;
        QTest::newRow("the home folder's another user's")
            << u"home"_s << int(Taken::ByAnotherUser) << u"temp"_s << u"它属于其他用户 (uid 65534)"_s;
        QTest::newRow("the home folder's open to all")
            << u"home"_s << int(Taken::OpenToAll) << u"temp"_s << u"权限 777"_s;
        QTest::newRow("the home folder's a link")
            << u"home"_s << int(Taken::ByALink) << u"temp"_s << u"链接"_s;
        QTest::newRow("the home folder's a file")
            << u"home"_s << int(Taken::ByAFile) << u"temp"_s << u"不是文件夹"_s;
        QTest::newRow("the cache folder another user's")
            << u"cache folder"_s << int(Taken::ByAnotherUser) << u"temp"_s << u"上级文件夹"_s;
        QTest::newRow("the temporary folder's another user's")
            << u"temp"_s << int(Taken::ByAnotherUser) << QString() << u"它属于其他用户 (uid 65534)"_s;
        QTest::newRow("the temporary folder's a link")
            << u"temp"_s << int(Taken::ByALink) << QString() << u"链接"_s;
    }
    void aChoiceNotTheUsersAloneIsPassedOverAndSaid() {
        QFETCH(QString, which);
        QFETCH(int, taken);
        QFETCH(QString, next);
        QFETCH(QString, reason);
        if (taken == int(Taken::ByAnotherUser) && !TestSupport::canMakeAnotherUsersFolder())
            QSKIP("a folder of another user needs root to be made");
        // Only the choice taken comes before the next one.
        if (which.startsWith(u"home") || which.startsWith(u"cache") || which == u"temp")
            m_folders->withoutSessionFolder();
        if (which == u"temp")
            m_folders->withoutHome();
        const QString spoilt = choice(which);
        ::rmdir(QFile::encodeName(spoilt).constData()); // the session folder is there already
        // takeFolder makes the path again in the way the row asks: another user's, too open, a
        // link or a file.
        QVERIFY(TestSupport::takeFolder(spoilt, Taken(taken)));

        // Exactly one choice is passed over, so the marker 不可用 appears once, along with the row's
        // reason and a path. For session-folder rows that path is the session choice's own path,
        // not the spoilt folder.
        QString passedOver;
        QCOMPARE(privateSocketFolder(u"name"_s, &passedOver), choice(next));
        QCOMPARE(passedOver.count(u"不可用"_s), 1);
        QVERIFY2(passedOver.contains(reason), qPrintable(passedOver));
        QVERIFY2(passedOver.contains(which.startsWith(u"session") ? m_folders->inSession() : spoilt),
                 qPrintable(passedOver));
        // localSockets reports the same text as its problem. With no folder left the class object
        // gets a bare name and there is no handover socket; otherwise the handover lands in the
        // next choice.
        const LocalSockets sockets = localSockets(kFolderClsid);
        QCOMPARE(sockets.problem, passedOver);
        if (next.isEmpty()) {
            QVERIFY(!sockets.classObject.contains(u'/')); // QLocalServer puts it in the temporary folder
            QCOMPARE(sockets.handover, QString());
        } else {
            QCOMPARE(QFileInfo(sockets.handover).path(), choice(next));
        }
    }

    // A home 80 characters deeper makes the home folder's socket paths too long for a socket
    // address. privateSocketFolder falls through to the temporary folder's choice, and the text
    // gives the too-long reason and the deep home.
    void pathsTooLongForASocketPassTheChoiceOver() {
        m_folders->withoutSessionFolder();
        const QString deepHome = m_folders->home() + u'/' + QString(80, u'h');
        QVERIFY(QDir().mkpath(deepHome));
        qputenv("HOME", QFile::encodeName(deepHome));
        QString passedOver;
        QCOMPARE(privateSocketFolder(u"name"_s, &passedOver), m_folders->inTemp());
        QVERIFY2(passedOver.contains(u"过长"_s) && passedOver.contains(deepHome), qPrintable(passedOver));

        // A 100-character suffix makes the temporary folder's names too long as well. The class
        // object gets a bare name with no handover socket, and the problem gives the too-long
        // reason twice, once for the home folder's choice and once for the temporary folder's.
        qputenv("KV_LOCAL_NAME_SUFFIX", QByteArray(100, 'x'));
        const LocalSockets sockets = localSockets(kFolderClsid);
        QVERIFY(!sockets.classObject.contains(u'/'));
        QCOMPARE(sockets.handover, QString());
        QCOMPARE(sockets.problem.count(u"过长"_s), 2);
    }
};

KV_TEST_CORE(TestSocketFolder)
#include "tst_socketfolder.moc"
