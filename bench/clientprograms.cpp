#include "bench/clientprograms.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace Bench {

namespace {

// The machine's steady clock, the same in every process: the copies say when they finished on it.
qint64 steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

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
        QTextStream(stdout) << "done " << steadyNanoseconds() << Qt::endl;
    } catch (const Platform::DataError& e) {
        qWarning("client program %d: %s", clientNumber(), qPrintable(e.message()));
        return 1;
    }
    return 0;
}

double worksPerSecond(quint16 port, int clients, int each) {
    // The copies start one after the other, each once the one before is ready: a copy's first work is
    // its alone, so that its session prepares its own statements, as a till's first sale of the day does
    // (saves that come together are stored by one session, on its connection).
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
        if (!QTest::qWaitFor([&] { return p->canReadLine(); }, 30000))
            qFatal("a client program did not start");
        p->readLine();
        programs.push_back(std::move(p));
    }
    // From the start to the last copy's last work, as the copies tell it: their ends and the polling for
    // them are not the work.
    const qint64 start = steadyNanoseconds();
    for (auto& p : programs)
        p->write("go\n");
    qint64 end = start;
    for (auto& p : programs) {
        if (!QTest::qWaitFor([&] { return p->state() == QProcess::NotRunning; }, 600000) ||
            p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            qFatal("a client program failed");
        const QByteArray said = p->readAllStandardOutput().trimmed();
        bool told = false;
        const qint64 finished = said.startsWith("done ") ? said.mid(5).toLongLong(&told) : 0;
        if (!told || finished < start)
            qFatal("a client program did not say when it finished: %s", said.constData());
        end = std::max(end, finished);
    }
    return clients * each / ((end - start) / 1e9);
}

} // namespace Bench
