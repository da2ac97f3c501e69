#pragma once
// Loopback ports for tests of what happens when nothing answers.

#include <QTcpServer>

namespace TestSupport {

// A loopback port on which nothing listens.
inline int deadPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace TestSupport
