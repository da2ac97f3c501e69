#pragma once
// Loopback ports for tests: one on which nothing answers, and one for a program the test starts.

#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

namespace TestSupport {

// A loopback port on which nothing listens.
inline int deadPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A loopback port on which nothing listens, for a program that the test starts to listen on. It lies
// outside the range from which the system gives local ports to connections: a port of that range may be
// taken by any connection made before the program listens, and a busy machine makes thousands (as
// scripts/freeport.sh).
inline quint16 listenPort() {
    int first = 32768, last = 60999;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
        first = bounds.value(0).toInt();
        last = bounds.value(1).toInt();
    }
    const auto [low, high] = first > 21024  ? std::pair{20000, first - 1}
                             : last < 64511 ? std::pair{last + 1, 65535}
                                            : std::pair{0, 0};
    for (int attempt = 0; high > low && attempt < 200; ++attempt) {
        const auto port = quint16(low + QRandomGenerator::global()->bounded(high - low + 1));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return quint16(deadPort());
}

} // namespace TestSupport
