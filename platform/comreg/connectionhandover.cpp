/*
 * Passes a descriptor on Unix with sendmsg and recvmsg, carrying it as an SCM_RIGHTS control
 * message alongside ordinary bytes. On other systems, sending and receiving report failure and
 * closing does nothing, so callers relay instead. Both calls retry when a signal interrupts them.
 */
#include "platform/comreg/connectionhandover.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace Platform {

#ifdef Q_OS_UNIX

namespace {
// A descriptor received is not inherited by the programs this one starts.
#ifdef MSG_CMSG_CLOEXEC
constexpr int kReceiveFlags = MSG_DONTWAIT | MSG_CMSG_CLOEXEC;
#else
constexpr int kReceiveFlags = MSG_DONTWAIT;
#endif
} // namespace

qint64 sendWithDescriptor(qintptr socket, qintptr descriptor, QByteArrayView bytes) {
    // Empty data is refused because the descriptor must travel with at least one byte.
    if (bytes.isEmpty())
        return -1;
    iovec data = {const_cast<char*>(bytes.data()), size_t(bytes.size())};
    // Room for exactly one int descriptor, aligned for cmsghdr as the CMSG macros require.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message = {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    const int fd = int(descriptor);
    std::memcpy(CMSG_DATA(header), &fd, sizeof(fd));
    ssize_t sent;
    // MSG_NOSIGNAL turns a peer that has closed into an EPIPE error instead of a SIGPIPE that
    // would end the process.
    do
        sent = ::sendmsg(int(socket), &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    // A partial send has already carried the descriptor with its first byte, so the caller sends
    // the rest as plain bytes. A result of 0 counts as failure.
    return sent > 0 ? qint64(sent) : -1;
}

qint64 receiveWithDescriptor(qintptr socket, QByteArray& bytes, qsizetype maxBytes, qintptr* descriptor,
                             bool* wouldBlock) {
    *wouldBlock = false;
    const qsizetype start = bytes.size();
    // Received bytes are appended after the existing ones: the buffer grows by maxBytes here and
    // is trimmed to what arrived below.
    bytes.resize(start + maxBytes);
    iovec data = {bytes.data() + start, size_t(maxBytes)};
    // Room for up to four descriptors in one message; only one of them is kept below.
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] = {};
    msghdr message = {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got;
    do
        got = ::recvmsg(int(socket), &message, kReceiveFlags);
    while (got < 0 && errno == EINTR);
    // On an error, the buffer shrinks back to its previous size.
    bytes.resize(start + qMax<ssize_t>(got, 0));
    // With MSG_DONTWAIT, an empty socket gives EAGAIN, which is reported as 0 with wouldBlock set,
    // not as an error.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        *wouldBlock = true;
        return 0;
    }
    for (cmsghdr* h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h)) {
        if (h->cmsg_level != SOL_SOCKET || h->cmsg_type != SCM_RIGHTS)
            continue;
        // Dividing the control message's payload length by the size of an int gives the number of
        // descriptors.
        const size_t count = (h->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(h) + i * sizeof(int), sizeof(fd));
            // A descriptor is taken only while *descriptor is negative, so the caller must start
            // it at -1. Every later descriptor, whether in this call or a later one, is closed.
            if (*descriptor < 0)
                *descriptor = fd;
            else
                ::close(fd);
        }
    }
    return got;
}

void closeDescriptor(qintptr descriptor) {
    // A negative value means no descriptor was taken, so nothing is closed.
    if (descriptor >= 0)
        ::close(int(descriptor));
}

#else

qint64 sendWithDescriptor(qintptr, qintptr, QByteArrayView) {
    return -1;
}

qint64 receiveWithDescriptor(qintptr, QByteArray&, qsizetype, qintptr*, bool* wouldBlock) {
    *wouldBlock = false;
    return -1;
}

void closeDescriptor(qintptr) {}

#endif

} // namespace Platform
