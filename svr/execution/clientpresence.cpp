#include "svr/execution/clientpresence.h"

#include <cerrno>
#include <sys/socket.h>

namespace Sedran {

bool clientHasLeft(qintptr descriptor) {
    if (descriptor < 0)
        return true;
    char byte = 0;
    for (;;) {
        // Looks without taking: what the client sent stays for the session to read.
        const ssize_t n = ::recv(int(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0)
            return false;
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        return errno != EAGAIN && errno != EWOULDBLOCK;
    }
}

} // namespace Sedran
