// The sedran and sockserver programs as the system runs them: registration switches, the single-instance
// check, the lifetime rules, and a client reaching an activated server through the dispatcher.

#include "platform/comreg/classobject.h"
#include "platform/comreg/classregistry.h"
#include "platform/remote/socketconnection.h"
#include "rules/providers/catalogue.h"
#include "svr/comtestclass.h"
#include "svr/singleinstance.h"
#include "tests/runner/testentry.h"
#include "tests/support/ports.h"
#include "tests/support/processguard.h"
#include "tests/support/tempdatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace Sedran;

namespace {

// Key under which the registry file holds the class's own entries; the expected subkeys in the
// registration test are built by appending to it.
const QString kClassKey = QStringLiteral("CLSID\\{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");
// Category id that appears twice in the expected registry: under the class's Implemented
// Categories and as a Component Categories key of its own.
const QString kCategory = QStringLiteral("{13E85B3C-9508-11D2-AB63-00C04FA35CFA}");

// Gives an empty object when the file cannot be opened, for example before any registration or
// when a folder stands in its place; text that is not a JSON object also yields an empty object.
QJsonObject readRegistry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Type library and interface keys are not compared entry by entry: the registration test strips
// them before its exact comparison, and unregistering is expected to leave them behind.
bool isTypeLibraryKey(const QString& key) {
    return key.startsWith(QStringLiteral("TypeLib\\")) || key.startsWith(QStringLiteral("Interface\\"));
}

} // namespace

// Each test gets a fresh database, a fresh temporary folder and a fresh name suffix, so the
// programs it starts never meet the local names, locks or registry of another test or run.
class TestSedranProcess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void regServerWritesTheEntriesAndEnds();
    void unregServerRemovesThemAndKeepsTheTypeLibrary();
    void failedRegistrationIsReported();
    void secondServerByHandEndsWithTheMessage();
    void serverByHandKeepsRunningWithoutClients_data();
    void serverByHandKeepsRunningWithoutClients();
    void deadServerDoesNotBlockTheNext();
    void activatedServerServesThroughTheDispatcherAndEndsWithItsLastClient();

private:
    QProcessEnvironment environment() const;
    // Returns the exit code, or -1 if the program crashed or was still running after 15 seconds.
    int runSedran(const QStringList& arguments, QString* errors = nullptr);
    // True only once the server has published its name; false if it fails to start, exits first,
    // or takes more than 15 seconds.
    bool startByHand(QProcess& process, const QStringList& arguments = {});
    // Published means a file named after the class object exists in the system temporary folder.
    bool published() const;
    QString lockFile() const { return SingleInstance::lockFile(m_name); }
    QString registryFile() const { return m_dir->filePath(QStringLiteral("classes.json")); }

    std::unique_ptr<TestSupport::TempDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_suffix;
    QString m_name;
    // Raised by each init, so two tests in one run still get different suffixes.
    int m_round = 0;
    // Owned here: cleanup kills any that still run and deletes them all.
    QList<QProcess*> m_processes;
};

void TestSedranProcess::init() {
    TestSupport::guardStartedPrograms();
    m_db = TestSupport::TempDatabase::create(DbSettings::Kind::Sqlite);
    m_dir = std::make_unique<QTemporaryDir>();
    {
        QSettings ini(m_dir->filePath(QStringLiteral("Server.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/file"), m_db->settings().sqliteFile);
    }
    // With pid 4242 in the third test this gives "tst-sedran-4242-3".
    m_suffix = QStringLiteral("tst-sedran-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_round);
    // The suffix goes into this process's environment before the class object name and, from it,
    // the lock file name are derived.
    qputenv("KV_LOCAL_NAME_SUFFIX", m_suffix.toUtf8());
    m_name = Platform::classObjectName(kComtestClsid);
}

void TestSedranProcess::cleanup() {
    for (QProcess* process : std::as_const(m_processes)) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            // Waits at most 3 seconds per child before deleting it.
            process->waitForFinished(3000);
        }
        delete process;
    }
    m_processes.clear();
    // A server the dispatcher started is no child of ours: end it by the lock it holds.
    QLockFile lock(lockFile());
    qint64 pid = 0;
    QString host, application;
    // Only a lock whose holder calls itself sedran is acted on, so a stale lock whose pid now
    // belongs to another program kills nothing.
    if (lock.getLockInfo(&pid, &host, &application) && pid > 0 && application == QStringLiteral("sedran"))
        ::kill(pid_t(pid), SIGKILL);
    // Cleared so the next init starts from its own suffix only.
    qunsetenv("KV_LOCAL_NAME_SUFFIX");
    m_db.reset();
}

QProcessEnvironment TestSedranProcess::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_CLASS_REGISTRY"), registryFile());
    env.insert(QStringLiteral("KV_LOCAL_NAME_SUFFIX"), m_suffix);
    // Lets the server create its window with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

int TestSedranProcess::runSedran(const QStringList& arguments, QString* errors) {
    QProcess process;
    // Runs in the temporary folder where init wrote Server.ini.
    process.setWorkingDirectory(m_dir->path());
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(SEDRAN), arguments);
    // On a timeout the program is killed and reaped, and errors is left untouched.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    // A crash maps to -1, so it can never match an expected 0 or 1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool TestSedranProcess::published() const {
    return QFile::exists(QDir::temp().filePath(m_name));
}

bool TestSedranProcess::startByHand(QProcess& process, const QStringList& arguments) {
    process.setWorkingDirectory(m_dir->path());
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(SEDRAN), arguments);
    // The wait ends either when the name appears or when the process exits; the final check tells
    // the two apart.
    return process.waitForStarted(5000) &&
           QTest::qWaitFor([&] { return published() || process.state() == QProcess::NotRunning; }, 15000) &&
           published();
}

void TestSedranProcess::regServerWritesTheEntriesAndEnds() {
    QString errors;
    QCOMPARE(runSedran({QStringLiteral("-regserver")}, &errors), 0);
    QVERIFY2(!errors.contains(QStringLiteral("HRCHECK")), qPrintable(errors));
    // A registration run must end without leaving a server published.
    QVERIFY(!published());

    const QString clsid = kComtestClsid;
    // The launch command is the program's absolute path followed by /Automation.
    const QString command =
        QFileInfo(QStringLiteral(SEDRAN)).absoluteFilePath() + QStringLiteral(" /Automation");
    const QJsonObject expected{
        {kClassKey, QJsonObject{{"AppID", clsid}, {"Sockets", "1"}, {"Web", "1"}}},
        {kClassKey + QStringLiteral("\\LocalServer32"),
         QJsonObject{{"", command}, {"ThreadingModel", "Apartment"}}},
        {kClassKey + QStringLiteral("\\ProgID"), QJsonObject{{"", "Sedran.comtest"}}},
        {kClassKey + QStringLiteral("\\Implemented Categories\\") + kCategory, QJsonObject{}},
        {QStringLiteral("Sedran.comtest"), QJsonObject{}},
        {QStringLiteral("Sedran.comtest\\CLSID"), QJsonObject{{"", clsid}}},
        {QStringLiteral("AppID\\") + clsid, QJsonObject{{"", ""}}},
        {QStringLiteral("Component Categories\\") + kCategory,
         QJsonObject{{"409", "Borland MIDAS Application Servers"}}},
    };
    QJsonObject classEntries = readRegistry(registryFile());
    bool typeLibrary = false;
    // keys() returns a copy, so removing entries inside the loop does not disturb the iteration.
    for (const QString& key : classEntries.keys()) {
        if (isTypeLibraryKey(key)) {
            // Among the stripped keys, at least one must belong to this particular type library.
            typeLibrary = typeLibrary ||
                          key.startsWith(QStringLiteral("TypeLib\\{B1190CD4-5AB5-4150-BC64-FEC5F9183E51}"));
            classEntries.remove(key);
        }
    }
    // An exact comparison: any extra, missing or differing key or value fails the test.
    QCOMPARE(classEntries, expected);
    QVERIFY(typeLibrary);
}

void TestSedranProcess::unregServerRemovesThemAndKeepsTheTypeLibrary() {
    QCOMPARE(runSedran({QStringLiteral("-regserver")}), 0);
    // Unregistering is run after a real registration, so there are entries for it to remove.
    QCOMPARE(runSedran({QStringLiteral("/UnRegServer")}), 0);
    const QJsonObject registry = readRegistry(registryFile());
    QVERIFY(registry.contains(QStringLiteral("TypeLib\\{B1190CD4-5AB5-4150-BC64-FEC5F9183E51}\\1.0")));
    // Only type library, interface and category keys may remain.
    for (const QString& key : registry.keys())
        QVERIFY2(isTypeLibraryKey(key) || key.startsWith(QStringLiteral("Component Categories\\")),
                 qPrintable(key));
    QVERIFY(!published());
}

void TestSedranProcess::failedRegistrationIsReported() {
    // A folder where the registry file should be: no registration step can succeed.
    QVERIFY(QDir().mkpath(registryFile()));
    QString errors;
    // Exit code 1, and the error text names the type library registration step.
    QCOMPARE(runSedran({QStringLiteral("/REGSERVER")}, &errors), 1);
    QVERIFY2(errors.contains(QStringLiteral("HRCHECK: ")) &&
                 errors.contains(QStringLiteral("RegisterTypeLib")),
             qPrintable(errors));

    // Started by hand without a display, the server reports the failure and goes on unregistered.
    auto* server = m_processes.emplace_back(new QProcess);
    QVERIFY(startByHand(*server));
    // The failure is already on stderr by the time the name is published.
    QVERIFY(QString::fromLocal8Bit(server->readAllStandardError()).contains(QStringLiteral("HRCHECK: ")));
}

void TestSedranProcess::secondServerByHandEndsWithTheMessage() {
    auto* first = m_processes.emplace_back(new QProcess);
    QVERIFY(startByHand(*first));
    QString errors;
    // With no arguments, the second instance exits with code 0 and writes the message and its
    // caption to stderr.
    QCOMPARE(runSedran({}, &errors), 0);
    QVERIFY2(errors.contains(QStringLiteral("数据服务器已运行")), qPrintable(errors));
    QVERIFY(errors.contains(QStringLiteral("提示信息")));
    // The first server keeps running and keeps its name.
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(published());
}

void TestSedranProcess::serverByHandKeepsRunningWithoutClients_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("registers");
    // With no arguments the server registers itself; with /Embedding it does not.
    QTest::newRow("by hand") << QStringList() << true;
    QTest::newRow("/Embedding") << QStringList{QStringLiteral("/Embedding")} << false;
}

void TestSedranProcess::serverByHandKeepsRunningWithoutClients() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, registers);
    auto* server = m_processes.emplace_back(new QProcess);
    QVERIFY(startByHand(*server, arguments));
    // Started by hand it registers itself for the dispatcher to find; started for embedding it does not.
    QCOMPARE(readRegistry(registryFile()).contains(kClassKey), registers);
    {
        QLocalSocket client;
        client.connectToServer(m_name);
        QVERIFY(client.waitForConnected(3000));
        // One client comes and goes; the wait of 1.5 seconds that follows shows that a server
        // started this way does not end with its last client.
        client.disconnectFromServer();
    }
    QTest::qWait(1500);
    QCOMPARE(server->state(), QProcess::Running);
}

void TestSedranProcess::deadServerDoesNotBlockTheNext() {
    auto* dead = m_processes.emplace_back(new QProcess);
    QVERIFY(startByHand(*dead));
    // A killed server gets no chance to remove its lock, so the lock file stays behind for the
    // next server to meet.
    dead->kill();
    QVERIFY(dead->waitForFinished(3000));
    QVERIFY(QFile::exists(lockFile()));

    auto* next = m_processes.emplace_back(new QProcess);
    next->setWorkingDirectory(m_dir->path());
    next->setProcessEnvironment(environment());
    // Started directly rather than through startByHand; success is judged by a client connecting.
    next->start(QStringLiteral(SEDRAN), {});
    QVERIFY(QTest::qWaitFor(
        [&] {
            QLocalSocket client;
            client.connectToServer(m_name);
            // Each poll makes one connection attempt of up to 200 ms, within 15 seconds in all.
            return client.waitForConnected(200);
        },
        15000));
    QCOMPARE(next->state(), QProcess::Running);
}

void TestSedranProcess::activatedServerServesThroughTheDispatcherAndEndsWithItsLastClient() {
    QCOMPARE(runSedran({QStringLiteral("-regserver")}), 0);
    // The folder sits under the working folder of the programs started by this test.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("pictures/pic")));
    {
        QFile picture(m_dir->filePath(QStringLiteral("pictures/pic/a.jpg")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write("picture bytes");
    }
    // A free port for the dispatcher, passed to it in KV_PORT.
    const quint16 port = TestSupport::listenPort();
    auto* dispatcher = m_processes.emplace_back(new QProcess);
    dispatcher->setWorkingDirectory(m_dir->path());
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("KV_PORT"), QString::number(port));
    dispatcher->setProcessEnvironment(env);
    dispatcher->start(QStringLiteral(SOCKSERVER), {});
    // The dispatcher's first output is taken as ready; no server runs yet, because activation
    // waits for the first client.
    QVERIFY(dispatcher->waitForReadyRead(5000));
    QVERIFY(!published());

    auto first = std::make_unique<Platform::TSocketConnection>();
    first->Port = port;
    first->Open();
    // Opening the first connection activates the server, and its name is published by the time
    // Open returns.
    QVERIFY(published());
    auto second = std::make_unique<Platform::TSocketConnection>();
    second->Port = port;
    second->Open();

    const Platform::DataPacket rows =
        first->fetch(Rules::Providers::kAnySql, QStringLiteral("select * from baobiao"), {});
    // The test expects exactly one row.
    QCOMPARE(rows.rows.size(), 1);
    QVERIFY(!rows.fields.isEmpty());

    // A show request through the whole path returns the file under the server's picture folder.
    const QString sql = QStringLiteral("select * from tupian");
    const Platform::DataPacket slot = first->fetch(Rules::Providers::kPicture, sql, {});
    QCOMPARE(slot.rows.size(), 1);
    // The old and new values start as the same row; only the two named fields are changed, by
    // position in fields.
    Platform::Change change{Platform::ChangeKind::Modify, slot.rows.first(), slot.rows.first()};
    for (int i = 0; i < slot.fields.size(); ++i) {
        if (slot.fields[i].name == QStringLiteral("编号"))
            change.newValues[i] = QStringLiteral("999");
        if (slot.fields[i].name == QStringLiteral("路径"))
            change.newValues[i] = QStringLiteral("d:\\pic\\a.jpg");
    }
    // An empty result counts as success.
    QVERIFY(first->apply(Rules::Providers::kPicture, sql, -1, slot.fields, {change}).isEmpty());
    const Platform::DataPacket shown = first->fetch(Rules::Providers::kPicture, sql, {});
    QVERIFY(shown.rows.first().contains(QVariant(QByteArray("picture bytes"))));

    first.reset();
    QTest::qWait(500);
    // The second client still holds the server, so after the first leaves the server stays
    // published and keeps answering.
    QVERIFY(published());
    QCOMPARE(
        second->fetch(Rules::Providers::kAnySql, QStringLiteral("select * from baobiao"), {}).rows.size(), 1);
    second.reset();
    // Once the last client leaves, the server must drop both its name and its lock within 10
    // seconds.
    QVERIFY(QTest::qWaitFor([&] { return !published() && !QFile::exists(lockFile()); }, 10000));

    // The next client activates a new server.
    auto third = std::make_unique<Platform::TSocketConnection>();
    third->Port = port;
    // The dispatcher activates a fresh server for this client.
    third->Open();
    QCOMPARE(third->fetch(Rules::Providers::kAnySql, QStringLiteral("select * from baobiao"), {}).rows.size(),
             1);
    third.reset();
    QVERIFY(QTest::qWaitFor([&] { return !published(); }, 10000));
}

KV_TEST_CORE(TestSedranProcess)
#include "tst_sedranprocess.moc"
