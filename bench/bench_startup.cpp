// The back office from its process start until its login dialog is shown (the dialog's line on standard
// error, with the shown-dialog log switched on), headless: with the dispatcher and the data server
// already running (a second office, or the first after a restart of the back office only), and cold,
// when the back office starts the dispatcher, which starts the data server. Beside the cold start, its
// two steps alone: the dispatcher from its start until it listens, the data server until it serves.

#include "bench/figures.h"
#include "platform/comreg/classobject.h"
#include "platform/remote/socketconnection.h"
#include "svr/comtestclass.h"
#include "tests/e2e/installation.h"
#include "tests/support/ports.h"
#include "tests/support/tempdatabase.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTest>

namespace {

constexpr char kLoginLine[] = "dialog Form15";

bool portFree(quint16 port) {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

bool serverObjectAnswers() {
    QLocalSocket probe;
    probe.connectToServer(Platform::classObjectName(Sedran::kComtestClsid));
    return probe.waitForConnected(100);
}

} // namespace

class BenchStartup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> m_db;
    std::unique_ptr<E2e::Installation> m_installation;

    // Milliseconds from the start of kavrel until it shows the login dialog; the program is ended then.
    double untilLogin(const QProcessEnvironment& env) {
        QProcess kavrel;
        kavrel.setWorkingDirectory(m_installation->path());
        kavrel.setProcessEnvironment(env);
        kavrel.setReadChannel(QProcess::StandardError);
        QElapsedTimer t;
        t.start();
        kavrel.start(E2e::program(QStringLiteral("kavrel")), {});
        QByteArray said;
        while (!said.contains(kLoginLine) && kavrel.state() != QProcess::NotRunning && !t.hasExpired(30000)) {
            kavrel.waitForReadyRead(100);
            said += kavrel.readAllStandardError();
        }
        const double ms = t.nsecsElapsed() / 1e6;
        if (!said.contains(kLoginLine))
            qFatal("kavrel showed no login dialog: %s", said.constData());
        kavrel.kill();
        kavrel.waitForFinished(5000);
        return ms;
    }

    QProcessEnvironment kavrelEnvironment(quint16 port) const {
        QProcessEnvironment env = m_installation->environment();
        env.insert(QStringLiteral("KV_PORT"), QString::number(port));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kv.ui.shown.info=true"));
        return env;
    }

private slots:
    void init() {
        m_db = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite);
        m_installation = std::make_unique<E2e::Installation>();
        m_installation->useDatabase(m_db->settings());
        QVERIFY(m_installation->registerServer());
    }
    void cleanup() {
        m_installation.reset();
        m_db.reset();
    }

    void serverRunning() {
        QVERIFY(m_installation->startDispatcher());
        Platform::TSocketConnection keepsServer; // the data server stays while a client is there
        keepsServer.Port = m_installation->port();
        keepsServer.Open();
        const QProcessEnvironment env = kavrelEnvironment(m_installation->port());
        Bench::Samples times;
        for (int i = 0, n = Bench::repetitions(2) + Bench::repetitions(20); i < n; ++i) {
            const double ms = untilLogin(env);
            if (i >= Bench::repetitions(2))
                times.add(ms);
        }
        Bench::print(
            Bench::figure(QStringLiteral("back office start to the login dialog, server running"), times));
    }

    // Each time the dispatcher and the data server end after their last client before the next start.
    void cold() {
        const auto port = quint16(TestSupport::deadPort());
        const QProcessEnvironment env = kavrelEnvironment(port);
        Bench::Samples times;
        for (int i = 0, n = Bench::repetitions(8); i < n; ++i) {
            times.add(untilLogin(env));
            QVERIFY(
                QTest::qWaitFor([&] { return !m_installation->runningServer() && portFree(port); }, 20000));
        }
        Bench::print(Bench::figure(
            QStringLiteral("back office start to the login dialog, starting the dispatcher and data server"),
            times));
    }

    void dispatcherAlone() {
        const Bench::Samples times = Bench::timeEach(10, 1, [&] {
            if (!m_installation->startDispatcher())
                qFatal("sockserver did not start");
            m_installation->stopDispatcher();
        });
        Bench::print(Bench::figure(QStringLiteral("dispatcher start until it listens (and its end)"), times));
    }

    void dataServerAlone() {
        const Bench::Samples times = Bench::timeEach(10, 1, [&] {
            QProcess server;
            server.setWorkingDirectory(m_installation->path());
            server.setProcessEnvironment(m_installation->environment());
            server.start(E2e::program(QStringLiteral("sedran")), {QStringLiteral("/Automation")});
            if (!QTest::qWaitFor([&] { return serverObjectAnswers(); }, 20000))
                qFatal("sedran did not start");
            server.kill();
            server.waitForFinished(5000);
        });
        Bench::print(Bench::figure(QStringLiteral("data server start until it serves (and its end)"), times));
    }
};

QTEST_GUILESS_MAIN(BenchStartup)
#include "bench_startup.moc"
