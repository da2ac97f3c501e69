#include "platform/remote/keepalive.h"

#include <QAbstractSocket>

#include <utility>

#if defined(Q_OS_UNIX)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace Platform {

namespace {
// The first probe after 20 s without traffic, then one each 5 s; after 6 unanswered the connection ends.
constexpr int kIdleSeconds = 20;
constexpr int kProbeIntervalSeconds = 5;
constexpr int kProbes = 6;
} // namespace

void keepAlive(QAbstractSocket& socket) {
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#if defined(Q_OS_UNIX) && defined(TCP_KEEPIDLE) && defined(TCP_KEEPINTVL) && defined(TCP_KEEPCNT)
    const int fd = int(socket.socketDescriptor());
    if (fd < 0)
        return;
    for (const auto& [option, value] : {std::pair{TCP_KEEPIDLE, kIdleSeconds},
                                        {TCP_KEEPINTVL, kProbeIntervalSeconds},
                                        {TCP_KEEPCNT, kProbes}})
        ::setsockopt(fd, IPPROTO_TCP, option, &value, sizeof value);
#endif
}

} // namespace Platform
