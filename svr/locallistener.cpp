#include "svr/locallistener.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Sedran {

namespace {
// The first wait after a failed accept; each failure in a row doubles it up to the last.
constexpr int kFirstBackoffMs = 20;
constexpr int kLastBackoffMs = 1000;

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

LocalListener::LocalListener(QObject* parent) : QObject(parent) {
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
        acceptPending();
    });
}

LocalListener::~LocalListener() {
    close();
}

bool LocalListener::listen(const QString& name) {
    close();
    m_path = QDir::isAbsolutePath(name) ? name : QDir::tempPath() + QLatin1Char('/') + name;
    const QByteArray path = QFile::encodeName(m_path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path) {
        m_error = QStringLiteral("路径 %1 过长").arg(m_path);
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_error = errnoText(errno);
        return false;
    }
    ::unlink(path.constData());
    // Created with the user's permissions alone: nothing else may connect between bind and chmod.
    const mode_t mask = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const int bindError = errno;
    ::umask(mask);
    if (!bound || ::chmod(path.constData(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        m_error = errnoText(bound ? errno : bindError);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &LocalListener::acceptPending);
    return true;
}

void LocalListener::close() {
    m_retry.stop();
    m_notifier.reset();
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(QFile::encodeName(m_path).constData());
}

void LocalListener::acceptPending() {
    while (m_fd >= 0) {
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            m_backoffMs = 0;
            incomingConnection(quintptr(connection));
            continue;
        }
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        // Out of descriptors or memory (or anything else): the connection stays queued, and is taken once
        // sessions have ended. The socket is not watched meanwhile, which would spin.
        if (m_backoffMs == 0)
            qWarning("sedran: 无法接受本地连接 (%s), 稍后重试", qPrintable(errnoText(error)));
        m_backoffMs = m_backoffMs == 0 ? kFirstBackoffMs : std::min(2 * m_backoffMs, kLastBackoffMs);
        m_notifier->setEnabled(false);
        m_retry.start(m_backoffMs);
        return;
    }
}

} // namespace Sedran
