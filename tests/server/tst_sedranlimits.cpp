// The data server under a crowd and a hostile client, as a process with a limit of open files lowered for
// it: sessions beyond what its descriptors allow refused with the cause and the request's id while the
// others are served, and served again once some have left, also when the limit is lowered while it runs;
// a request of too many values, answers left unread, unfinished frames and an answer larger than a client
// takes, each bounded in the resident memory of the process; a request nested too deep refused with its
// id, the session kept.

#include "platform/comreg/classobject.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/cboroutput.h"
#include "platform/remote/socketconnection.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"
#include "rules/providers/catalogue.h"
#include "svr/comtestclass.h"
#include "svr/execution/requestserver.h"
#include "svr/module/sessionlimit.h"
#include "svr/singleinstance.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/ports.h"
#include "tests/support/processguard.h"
#include "tests/support/tempdatabase.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

using namespace Sedran;
using namespace Platform;

namespace {

// The limit of open files the server runs under: room for sessionsAllowedBy(it) sessions.
constexpr int kDescriptors = 256;

// The resident memory of a process, in MiB: now, or the most it has held (what passed between two looks
// included).
qint64 residentMiB(qint64 pid, const char* which = "VmRSS:") {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(which))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return -1;
}
qint64 peakResidentMiB(qint64 pid) {
    return residentMiB(pid, "VmHWM:");
}
// Starts the peak (VmHWM) anew from what the process holds now; false where the kernel does not let it.
bool resetPeakResident(qint64 pid) {
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The limit of open files of a running process, set from outside as `prlimit --pid` sets it. The soft limit
// is the one a process is held to; the hard one is kept, so that the test may raise the soft one again
// without privileges.
bool setDescriptorLimit(qint64 pid, int descriptors) {
    rlimit now{};
    if (::prlimit(pid_t(pid), RLIMIT_NOFILE, nullptr, &now) != 0)
        return false;
    const rlimit limit{rlim_t(descriptors), now.rlim_max};
    return ::prlimit(pid_t(pid), RLIMIT_NOFILE, &limit, nullptr) == 0;
}

QStringList descriptorsOf(qint64 pid) {
    return QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
}
qint64 openDescriptors(qint64 pid) {
    return descriptorsOf(pid).size();
}
// The event loops of a process's threads, by their wake-ups: the main thread's and one per session.
qint64 eventLoops(qint64 pid) {
    const QStringList names = descriptorsOf(pid);
    return std::count_if(names.begin(), names.end(), [&](const QString& name) {
        return QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(name))
            .contains(QLatin1String("eventfd"));
    });
}
// The limit of open files under which a process has just `free` descriptors left: a new descriptor takes
// the lowest number not in use, and that number must lie below the limit.
int limitLeaving(qint64 pid, int free) {
    QList<int> used;
    for (const QString& name : descriptorsOf(pid))
        used.append(name.toInt());
    std::sort(used.begin(), used.end());
    qsizetype below = 0;
    for (int limit = 0;; ++limit) {
        while (below < used.size() && used[below] < limit)
            ++below;
        if (limit - below == free)
            return limit;
    }
}

Wire::Request fetchOf(qint64 id, const QString& sql) {
    Wire::Request r;
    r.id = id;
    r.op = Wire::Op::Fetch;
    r.provider = Rules::Providers::kAnySql;
    r.sql = sql;
    return r;
}

// Rows of about a hundred bytes each, as many as asked, on either database.
QString rowsOf(int count) {
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                          "select i, '%2' from n")
        .arg(count)
        .arg(QString(96, u'x'));
}

// A session spoken to as another program speaks the protocol: frames in, answers read as they come.
class RawClient {
public:
    bool connectTo(const QString& name) {
        m_socket.connectToServer(name);
        return m_socket.waitForConnected(10000);
    }
    void send(const QByteArray& body) {
        m_socket.write(Wire::encodeFrame(body));
        m_socket.flush();
    }
    void send(const Wire::Request& request) { send(Wire::encodeRequestBody(request)); }
    // The next answer, or nothing when none came within the wait (or the connection closed first).
    std::optional<Wire::Response> answer(int waitMs = 30000) {
        QElapsedTimer since;
        since.start();
        for (;;) {
            pump();
            if (const auto body = m_reader.next())
                return Wire::decodeResponse(*body);
            if (since.elapsed() > waitMs || m_socket.state() != QLocalSocket::ConnectedState)
                return std::nullopt;
            m_socket.waitForReadyRead(200);
        }
    }
    bool closedByServer(int waitMs = 10000) {
        return QTest::qWaitFor(
            [&] {
                m_socket.waitForReadyRead(50);
                m_socket.readAll();
                return m_socket.state() == QLocalSocket::UnconnectedState;
            },
            waitMs);
    }
    std::optional<Wire::Response> helloAnswer(qint64 id) {
        Wire::Request r;
        r.id = id;
        r.op = Wire::Op::Hello;
        r.server = QStringLiteral("Sedran.comtest");
        r.guid = kComtestClsid;
        send(r);
        return answer();
    }
    bool hello(qint64 id) {
        const auto a = helloAnswer(id);
        return a && a->ok && a->id == id;
    }
    QLocalSocket& socket() { return m_socket; }
    // What arrived, kept for answer(): the socket drops it as it closes.
    void pump() {
        if (m_socket.state() == QLocalSocket::ConnectedState)
            m_reader.append(m_socket.readAll());
    }

private:
    QLocalSocket m_socket;
    Wire::FrameReader m_reader;
};

} // namespace

class TestSedranLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void init();
    void cleanup();

    void sessionsBeyondTheLimitAreRefusedWithTheCause();
    void aClientBeyondTheLimitIsToldThroughTheDispatcher();
    void aLimitLoweredWhileRunningIsHeeded();
    void aRequestOfTooManyValuesIsRefused();
    void unreadAnswersStopTheClientsRequests();
    void unfinishedFramesAreBoundedInAll();
    void anAnswerLargerThanAClientTakesIsRefused();
    void deepNestingIsRefusedAndTheSessionKept();

private:
    bool startServer(int descriptors = kDescriptors);
    QString classObject() const { return m_name; }
    std::unique_ptr<RawClient> client(qint64 helloId);
    std::unique_ptr<RawClient> servedClient(qint64 id);
    std::optional<Wire::Response> refusal(qint64 helloId);

    std::unique_ptr<TestSupport::TempDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
    QString m_suffix;
    QString m_name;
    int m_round = 0;
};

void TestSedranLimits::init() {
    QFETCH_GLOBAL(DbSettings::Kind, kind);
    TestSupport::guardStartedPrograms();
    m_db = TestSupport::TempDatabase::create(kind);
    m_dir = std::make_unique<QTemporaryDir>();
    {
        const DbSettings& s = m_db->settings();
        QSettings ini(m_dir->filePath(QStringLiteral("Server.ini")), QSettings::IniFormat);
        if (kind == DbSettings::Kind::Sqlite) {
            ini.setValue(QStringLiteral("database/file"), s.sqliteFile);
        } else {
            ini.setValue(QStringLiteral("database/driver"), QStringLiteral("postgres"));
            ini.setValue(QStringLiteral("database/host"), s.pgHost);
            ini.setValue(QStringLiteral("database/port"), s.pgPort);
            ini.setValue(QStringLiteral("database/name"), s.pgDatabase);
            ini.setValue(QStringLiteral("database/user"), s.pgUser);
            ini.setValue(QStringLiteral("database/password"), s.pgPassword);
        }
    }
    m_suffix = QStringLiteral("tst-limits-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_round);
    qputenv("KV_LOCAL_NAME_SUFFIX", m_suffix.toUtf8());
    m_name = Platform::classObjectName(kComtestClsid);
}

void TestSedranLimits::cleanup() {
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->kill();
        m_server->waitForFinished(5000);
    }
    m_server.reset();
    qunsetenv("KV_LOCAL_NAME_SUFFIX");
    m_db.reset();
}

// Started by hand, its limit of open files set in the child before the program runs; a server raises its
// soft limit to the hard one, so both are set.
bool TestSedranLimits::startServer(int descriptors) {
    m_server = std::make_unique<QProcess>();
    m_server->setWorkingDirectory(m_dir->path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_LOCAL_NAME_SUFFIX"), m_suffix);
    env.insert(QStringLiteral("KV_CLASS_REGISTRY"), m_dir->filePath(QStringLiteral("classes.json")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_server->setProcessEnvironment(env);
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->setChildProcessModifier([descriptors] {
        const rlimit limit{rlim_t(descriptors), rlim_t(descriptors)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    m_server->start(QStringLiteral(SEDRAN), {});
    const auto published = [&] {
        return QFile::exists(QDir::isAbsolutePath(m_name) ? m_name : QDir::temp().filePath(m_name));
    };
    return m_server->waitForStarted(5000) &&
           QTest::qWaitFor([&] { return published() || m_server->state() == QProcess::NotRunning; }, 15000) &&
           published();
}

std::unique_ptr<RawClient> TestSedranLimits::client(qint64 helloId) {
    auto c = std::make_unique<RawClient>();
    if (!c->connectTo(m_name) || !c->hello(helloId))
        return nullptr;
    return c;
}

// A client that has fetched, so that its session holds its database connection too.
std::unique_ptr<RawClient> TestSedranLimits::servedClient(qint64 id) {
    auto c = client(id);
    if (!c)
        return nullptr;
    c->send(fetchOf(id + 1, QStringLiteral("select 1")));
    const auto a = c->answer();
    return a && a->ok && a->id == id + 1 ? std::move(c) : nullptr;
}

// The answer to the hello of a connection the server is to refuse, once it has closed the connection.
std::optional<Wire::Response> TestSedranLimits::refusal(qint64 helloId) {
    RawClient refused;
    if (!refused.connectTo(m_name))
        return std::nullopt;
    const auto a = refused.helloAnswer(helloId);
    return refused.closedByServer() ? a : std::nullopt;
}

// Each client fetches, so that each session holds its database connection too.
void TestSedranLimits::sessionsBeyondTheLimitAreRefusedWithTheCause() {
    QVERIFY(startServer());
    const int allowed = sessionsAllowedBy(kDescriptors);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < allowed; ++i) {
        clients.push_back(servedClient(100 + 10 * i));
        QVERIFY2(clients.back(), qPrintable(QStringLiteral("client %1").arg(i)));
    }
    // A crowd beyond them: each refused, under its hello's id, with the cause and what to do.
    for (int i = 0; i < 3 * allowed; ++i) {
        const auto a = refusal(9000 + i);
        QVERIFY(a);
        QVERIFY(!a->ok);
        QCOMPARE(a->id, 9000 + i);
        QVERIFY2(a->error.contains(QStringLiteral("上限 %1 个").arg(allowed)), qPrintable(a->error));
        QVERIFY2(a->error.contains(QStringLiteral("打开文件数")) &&
                     a->error.contains(QStringLiteral("max_sessions")),
                 qPrintable(a->error));
    }
    QVERIFY2(openDescriptors(m_server->processId()) < kDescriptors,
             qPrintable(QString::number(openDescriptors(m_server->processId()))));
    // The sessions it serves go on.
    for (auto& c : clients) {
        c->send(fetchOf(2, QStringLiteral("select 2")));
        const auto a = c->answer();
        QVERIFY(a && a->ok && a->id == 2);
    }
    // Some leave: as many new ones are served, once their sessions have ended.
    clients.resize(clients.size() - 3);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<RawClient> next;
        QVERIFY(QTest::qWaitFor([&] { return (next = client(500 + i)) != nullptr; }, 15000));
        next->send(fetchOf(3, QStringLiteral("select 3")));
        const auto a = next->answer();
        QVERIFY(a && a->ok);
        clients.push_back(std::move(next));
    }
    QCOMPARE(m_server->state(), QProcess::Running);
}

// The system's own clients through the dispatcher: the one beyond the limit fails to connect with the
// server's words, as the answer to its hello.
void TestSedranLimits::aClientBeyondTheLimitIsToldThroughTheDispatcher() {
    QVERIFY(startServer());
    const quint16 port = TestSupport::listenPort();
    QProcess dispatcher;
    dispatcher.setWorkingDirectory(m_dir->path());
    QProcessEnvironment env = m_server->processEnvironment();
    env.insert(QStringLiteral("KV_PORT"), QString::number(port));
    dispatcher.setProcessEnvironment(env);
    dispatcher.start(QStringLiteral(SOCKSERVER), {});
    QVERIFY(dispatcher.waitForReadyRead(5000));
    const auto stop = qScopeGuard([&] {
        dispatcher.kill();
        dispatcher.waitForFinished(3000);
    });
    const auto open = [&](QString* refusal) {
        auto c = std::make_unique<TSocketConnection>();
        c->Port = port;
        try {
            c->Open();
            c->fetch(Rules::Providers::kAnySql, QStringLiteral("select 1"), {});
        } catch (const DataError& e) {
            *refusal = e.message();
            return std::unique_ptr<TSocketConnection>();
        }
        return c;
    };
    // A client being handed over holds two sessions for a moment: one refused meanwhile connects again.
    const int allowed = sessionsAllowedBy(kDescriptors);
    std::vector<std::unique_ptr<TSocketConnection>> clients;
    QString refusal;
    for (int i = 0; i < allowed; ++i) {
        std::unique_ptr<TSocketConnection> c;
        QVERIFY2(QTest::qWaitFor([&] { return (c = open(&refusal)) != nullptr; }, 10000),
                 qPrintable(refusal));
        clients.push_back(std::move(c));
    }
    QTest::qWait(1000);
    QVERIFY(!open(&refusal));
    QVERIFY2(refusal.contains(QStringLiteral("上限 %1 个").arg(allowed)), qPrintable(refusal));
    clients.pop_back();
    std::unique_ptr<TSocketConnection> next;
    QVERIFY2(QTest::qWaitFor([&] { return (next = open(&refusal)) != nullptr; }, 10000), qPrintable(refusal));
    QCOMPARE(m_server->state(), QProcess::Running);
}

// The limit of open files lowered while the server runs, as a service manager or an administrator may:
// the sessions beyond what the lowered limit leaves room for are refused with its words and the request's
// id; then, the server's descriptors all but used up, a connection no session can be started for (its
// thread's event loop would have ended the process in GLib). The sessions it serves go on, and once the
// limit is raised again new ones are served.
void TestSedranLimits::aLimitLoweredWhileRunningIsHeeded() {
    QVERIFY(startServer());
    const qint64 pid = m_server->processId();
    const qint64 idle = eventLoops(pid);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (qint64 id : {100, 110})
        clients.push_back(servedClient(id));
    QVERIFY(clients.back() && clients.front());

    constexpr int kLowered = 160;
    const int allowed = sessionsAllowedBy(kLowered);
    QVERIFY(size_t(allowed) > clients.size());
    QVERIFY(setDescriptorLimit(pid, kLowered));
    while (clients.size() < size_t(allowed)) {
        clients.push_back(servedClient(200 + 10 * qint64(clients.size())));
        QVERIFY2(clients.back(), qPrintable(QStringLiteral("client %1").arg(clients.size())));
    }
    const auto beyond = refusal(9001);
    QVERIFY(beyond);
    QVERIFY(!beyond->ok);
    QCOMPARE(beyond->id, 9001);
    QVERIFY2(beyond->error.contains(QStringLiteral("上限 %1 个").arg(allowed)) &&
                 beyond->error.contains(QStringLiteral("上限为 %1").arg(kLowered)),
             qPrintable(beyond->error));
    for (auto& c : clients) {
        c->send(fetchOf(2, QStringLiteral("select 2")));
        const auto a = c->answer();
        QVERIFY(a && a->ok && a->id == 2);
    }

    // All gone, the limit lowered to leave the server one descriptor: the connection is accepted, but no
    // session could start.
    clients.clear();
    QVERIFY(QTest::qWaitFor([&] { return eventLoops(pid) <= idle; }, 15000));
    QVERIFY(setDescriptorLimit(pid, limitLeaving(pid, 1)));
    const auto unserved = refusal(9002);
    QVERIFY(unserved);
    QVERIFY(!unserved->ok);
    QCOMPARE(unserved->id, 9002);
    QVERIFY2(unserved->error.contains(QStringLiteral("文件数已用尽")) &&
                 unserved->error.contains(QStringLiteral("不能再接受新的连接")),
             qPrintable(unserved->error));
    QCOMPARE(m_server->state(), QProcess::Running);

    QVERIFY(setDescriptorLimit(pid, kDescriptors));
    for (qint64 id : {300, 310, 320}) {
        clients.push_back(servedClient(id));
        QVERIFY2(clients.back(), qPrintable(QStringLiteral("client %1 after the limit was raised").arg(id)));
    }
}

// 30 MiB of nulls as one request's parameters: refused with its id, the values counted before any is built,
// so that the server grows by little more than the frame it holds (they took 2.3 GB once, then 4.4 times
// the frame); the session goes on.
void TestSedranLimits::aRequestOfTooManyValuesIsRefused() {
    QVERIFY(startServer());
    auto c = client(1);
    QVERIFY(c);
    const qint64 pid = m_server->processId();
    const qint64 before = resetPeakResident(pid) ? residentMiB(pid) : peakResidentMiB(pid);
    const qint64 nulls = 32000000;
    Wire::CborOutput w;
    w.startMap(5);
    w.latin1("op");
    w.latin1("execute");
    w.latin1("provider");
    w.text(Rules::Providers::kAnySql);
    w.latin1("sql");
    w.latin1("select ?");
    w.latin1("id");
    w.integer(77);
    w.latin1("params");
    w.startArray(quint64(nulls));
    const QByteArray body = w.take() + QByteArray(nulls, char(0xf6));
    c->send(body);
    const auto refused = c->answer(60000);
    const qint64 after = peakResidentMiB(pid);
    const qint64 frameMiB = body.size() / (1024 * 1024);
    qInfo("resident memory before the request: %lld MiB, at its peak: %lld MiB (a frame of %lld MiB)", before,
          after, frameMiB);
    QVERIFY(refused);
    QVERIFY(!refused->ok);
    QCOMPARE(refused->id, 77);
    QVERIFY2(refused->error.contains(QString::number(Wire::kMaxRequestValues)), qPrintable(refused->error));
    QVERIFY2(after - before < 2 * frameMiB,
             qPrintable(QStringLiteral("%1 -> %2 MiB").arg(before).arg(after)));
    c->send(fetchOf(78, QStringLiteral("select 1")));
    const auto next = c->answer();
    QVERIFY(next && next->ok && next->id == 78);
}

// Sixty answers of some 10 MiB each asked for and not read: the server stops reading the client's
// requests while what it has not sent exceeds its budget (they grew it by 630 MB once); all come once
// the client reads.
void TestSedranLimits::unreadAnswersStopTheClientsRequests() {
    QVERIFY(startServer());
    auto c = client(1);
    QVERIFY(c);
    const qint64 before = residentMiB(m_server->processId());
    for (int i = 0; i < 60; ++i)
        c->send(fetchOf(10 + i, rowsOf(100000)));
    // Time for the server to answer what it would.
    QTest::qWait(4000);
    const qint64 unread = residentMiB(m_server->processId());
    qInfo("resident memory before and with 60 answers unread: %lld MiB, %lld MiB (peak %lld MiB)", before,
          unread, peakResidentMiB(m_server->processId()));
    QVERIFY2(unread - before < 250, qPrintable(QStringLiteral("%1 -> %2 MiB").arg(before).arg(unread)));
    for (int i = 0; i < 60; ++i) {
        const auto a = c->answer(60000);
        QVERIFY(a);
        QVERIFY2(a->ok, qPrintable(a->error));
        QCOMPARE(a->id, 10 + i);
        QCOMPARE(a->packet.rows.size(), 100000);
    }
}

// Connections that each send most of a 120 MiB frame and stop: together they hold no more than the
// server's budget of unfinished frames (each added 155 MB once); those beyond it are refused and closed.
// Their sender may not read why: its own writes fail first.
void TestSedranLimits::unfinishedFramesAreBoundedInAll() {
    QFETCH_GLOBAL(DbSettings::Kind, kind);
    if (kind != DbSettings::Kind::Sqlite)
        QSKIP("frames are read before any database is asked");
    QVERIFY(startServer());
    const qint64 before = residentMiB(m_server->processId());
    const int connections = 5;
    const qint64 frame = 120 * 1024 * 1024;
    const qint64 sent = 100 * 1024 * 1024;
    std::vector<std::unique_ptr<RawClient>> clients;
    std::vector<qint64> written(connections, 0);
    for (int i = 0; i < connections; ++i) {
        auto c = std::make_unique<RawClient>();
        QVERIFY(c->connectTo(m_name));
        QByteArray start(4, '\0');
        qToBigEndian(quint32(frame), start.data());
        c->socket().write(start);
        clients.push_back(std::move(c));
    }
    // A MiB at a time to each while the server takes it, until each sent its part or was closed.
    const QByteArray chunk(1024 * 1024, char(0xf6));
    QElapsedTimer since;
    since.start();
    for (bool sending = true; sending && since.elapsed() < 60000;) {
        sending = false;
        for (int i = 0; i < connections; ++i) {
            QLocalSocket& socket = clients[size_t(i)]->socket();
            if (socket.state() != QLocalSocket::ConnectedState || written[size_t(i)] >= sent)
                continue;
            sending = true;
            if (socket.bytesToWrite() < 4 * chunk.size()) {
                socket.write(chunk);
                written[size_t(i)] += chunk.size();
            }
            socket.waitForBytesWritten(5);
            clients[size_t(i)]->pump();
        }
    }
    for (auto& c : clients) {
        if (c->socket().state() == QLocalSocket::ConnectedState)
            c->socket().waitForBytesWritten(1000);
        c->pump();
    }
    QTest::qWait(500);
    const qint64 holding = residentMiB(m_server->processId());
    qInfo("resident memory before and with %d unfinished frames: %lld MiB, %lld MiB", connections, before,
          holding);
    QVERIFY2(holding - before < kUnfinishedFramesBudget / (1024 * 1024) + 200,
             qPrintable(QStringLiteral("%1 -> %2 MiB").arg(before).arg(holding)));
    // Those beyond the budget are closed: told why when they read it before their own writes failed.
    int closed = 0;
    for (auto& c : clients) {
        if (const auto a = c->answer(1000)) {
            QVERIFY(!a->ok);
            QVERIFY2(a->error.contains(QStringLiteral("256 MiB")), qPrintable(a->error));
        }
        if (c->socket().state() != QLocalSocket::ConnectedState)
            ++closed;
    }
    QVERIFY2(closed >= connections - int(kUnfinishedFramesBudget / sent),
             qPrintable(QString::number(closed)));
    // New clients are served meanwhile.
    auto next = client(5);
    QVERIFY(next);
}

// Rows beyond what a frame may hold (the clients refuse larger frames) are refused naming the limit,
// not sent; the session goes on.
void TestSedranLimits::anAnswerLargerThanAClientTakesIsRefused() {
    QVERIFY(startServer());
    auto c = client(1);
    QVERIFY(c);
    c->send(fetchOf(41, rowsOf(1500000)));
    const auto a = c->answer(120000);
    QVERIFY(a);
    QVERIFY(!a->ok);
    QCOMPARE(a->id, 41);
    QVERIFY2(a->error.contains(QStringLiteral("128 MiB")), qPrintable(a->error));
    c->send(fetchOf(42, rowsOf(10)));
    const auto next = c->answer();
    QVERIFY(next && next->ok && next->id == 42);
    QCOMPARE(next->packet.rows.size(), 10);
}

// Nested 100 levels deep under a key nobody knows, with the id after it: refused with the id, and the
// session answers its next request.
void TestSedranLimits::deepNestingIsRefusedAndTheSessionKept() {
    QVERIFY(startServer());
    auto c = client(1);
    QVERIFY(c);
    const auto key = [](const char* name) { return QCborValue(QString::fromLatin1(name)).toCbor(); };
    c->send(QByteArray("\xa4") + key("op") + key("fetch") + key("provider") +
            QCborValue(Rules::Providers::kAnySql).toCbor() + key("x") + QByteArray(100, char(0x81)) +
            QByteArray(1, 0) + key("id") + QCborValue(61).toCbor());
    const auto refused = c->answer();
    QVERIFY(refused);
    QVERIFY(!refused->ok);
    QCOMPARE(refused->id, 61);
    QVERIFY2(refused->error.contains(QStringLiteral("嵌套")), qPrintable(refused->error));
    c->send(fetchOf(62, QStringLiteral("select 1")));
    const auto next = c->answer();
    QVERIFY(next && next->ok && next->id == 62);
}

KV_TEST_CORE(TestSedranLimits)
#include "tst_sedranlimits.moc"
