/*
 * Forks a child that becomes the user nobody, listens on a local socket made in a temporary
 * folder, and copies every byte it is sent into a pipe. start checks that the process runs as root
 * and has the user, prepares the socket address and the pipes, forks, waits for the child's
 * one-byte sign that it listens, and then renames the socket to the path asked for. received
 * drains the pipe without blocking and gathers all bytes seen so far. The destructor kills and
 * reaps the child and removes the socket.
 */
#include "tests/support/foreignlistener.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// How long start waits for the child to listen.
constexpr int kReadyMs = 10000;

// The listener's life after the fork: system calls only (the test process has threads), until it is
// killed.
[[noreturn]] void listenAs(uid_t user, gid_t group, const sockaddr_un& address, int ready, int report) {
    // The groups and group go first: once the user id is given up, the process may no longer
    // change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
        ::_exit(1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 16) != 0)
        ::_exit(2);
    // One byte on the ready pipe tells start the socket is listening.
    if (::write(ready, "r", 1) != 1)
        ::_exit(3);
    ::close(ready);
    // Serves one connection at a time, to its end, and loops until the destructor kills it.
    for (;;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        char bytes[4096];
        ssize_t got;
        while ((got = ::read(connection, bytes, sizeof(bytes))) > 0)
            if (::write(report, bytes, size_t(got)) != got)
                ::_exit(4);
        ::close(connection);
    }
}

} // namespace

bool ForeignListener::possible() {
    return ::geteuid() == 0;
}

bool ForeignListener::start(const QString& path, QString* error) {
    const passwd* nobody = ::getpwnam("nobody");
    // An invalid m_folder means the temporary folder could not be made.
    if (!possible() || !nobody || !m_folder.isValid()) {
        *error = QStringLiteral("no user nobody, or no right to act as that user");
        return false;
    }
    m_user = qint64(nobody->pw_uid);
    // The other user makes its socket here.
    ::chmod(QFile::encodeName(m_folder.path()).constData(), 0777);
    const QByteArray made = QFile::encodeName(m_folder.filePath(QStringLiteral("l")));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // sun_path must keep room for the terminating zero, which the zeroed address already holds.
    if (made.size() >= qsizetype(sizeof(address.sun_path))) {
        *error = QStringLiteral("temporary folder path too long");
        return false;
    }
    std::memcpy(address.sun_path, made.constData(), size_t(made.size()));
    int ready[2];
    int report[2];
    // Close-on-exec, so that no program the test starts keeps these pipes open.
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_child = ::fork();
    if (m_child == 0) {
        ::close(ready[0]);
        ::close(report[0]);
        listenAs(nobody->pw_uid, nobody->pw_gid, address, ready[1], report[1]);
    }
    ::close(ready[1]);
    ::close(report[1]);
    m_report = report[0];
    ::fcntl(m_report, F_SETFL, O_NONBLOCK);
    pollfd wait = {ready[0], POLLIN, 0};
    char sign = 0;
    // A failed fork (-1), no sign within 10 seconds, or a child that exited before writing all
    // count as not started.
    const bool listening = m_child > 0 && ::poll(&wait, 1, kReadyMs) == 1 && ::read(ready[0], &sign, 1) == 1;
    ::close(ready[0]);
    if (!listening) {
        *error = QStringLiteral("the listener of user nobody did not start");
        return false;
    }
    // The socket keeps its owner across the move; rename fails when path lies on another file
    // system.
    if (::rename(made.constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("cannot move the listener's socket to %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_path = path;
    return true;
}

QByteArray ForeignListener::received() {
    char bytes[4096];
    ssize_t got;
    while (m_report >= 0 && (got = ::read(m_report, bytes, sizeof(bytes))) > 0)
        m_received.append(bytes, got);
    return m_received;
}

ForeignListener::~ForeignListener() {
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
    if (m_report >= 0)
        ::close(m_report);
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

} // namespace TestSupport
