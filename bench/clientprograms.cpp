#include "bench/clientprograms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <memory>
#include <vector>

namespace Bench {

double secondsOfClients(int clients, const QProcessEnvironment& env) {
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < clients; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment own = env;
        own.insert(QStringLiteral("KV_BENCH_CLIENT"), QString::number(i));
        p->setProcessEnvironment(own);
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
    return t.nsecsElapsed() / 1e9;
}

void awaitStart() {
    QTextStream(stdout) << "ready" << Qt::endl;
    QTextStream(stdin).readLine();
}

} // namespace Bench
