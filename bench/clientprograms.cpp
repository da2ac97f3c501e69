#include "bench/clientprograms.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <memory>
#include <vector>

namespace Bench {

bool isClientProgram() {
    return qEnvironmentVariableIsSet("KV_BENCH_PORT");
}

int clientNumber() {
    return qEnvironmentVariableIntValue("KV_BENCH_CLIENT");
}

int runClientProgram(const std::function<void(Platform::TSocketConnection&)>& work) {
    try {
        Platform::TSocketConnection c;
        c.Port = qEnvironmentVariableIntValue("KV_BENCH_PORT");
        c.Open();
        // One piece of work before the clock starts, as a till has done before the shop's rush: the
        // session's first request opens its database connection and prepares its statements.
        work(c);
        QTextStream(stdout) << "ready" << Qt::endl;
        QTextStream(stdin).readLine();
        for (int i = 0, n = qEnvironmentVariableIntValue("KV_BENCH_COUNT"); i < n; ++i)
            work(c);
    } catch (const Platform::DataError& e) {
        qWarning("client program %d: %s", clientNumber(), qPrintable(e.message()));
        return 1;
    }
    return 0;
}

double worksPerSecond(quint16 port, int clients, int each) {
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < clients; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_BENCH_PORT"), QString::number(port));
        env.insert(QStringLiteral("KV_BENCH_COUNT"), QString::number(each));
        env.insert(QStringLiteral("KV_BENCH_CLIENT"), QString::number(i));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {});
        programs.push_back(std::move(p));
    }
    for (auto& p : programs)
        if (!QTest::qWaitFor([&] { return p->canReadLine(); }, 30000))
            qFatal("a client program did not start");
    QElapsedTimer t;
    t.start();
    for (auto& p : programs)
        p->write("go\n");
    for (auto& p : programs)
        if (!QTest::qWaitFor([&] { return p->state() == QProcess::NotRunning; }, 600000) ||
            p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            qFatal("a client program failed");
    return clients * each / (t.nsecsElapsed() / 1e9);
}

} // namespace Bench
