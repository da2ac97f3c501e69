#pragma once
// Whether the client at the other end of a session's socket has gone. A client gives up on a request that
// took too long and closes its connection; a data server that was frozen meanwhile (stopped, swapped out)
// must not commit what that client was told had failed, or the client's retry would store it twice.

#include <QtGlobal>

namespace Sedran {

// True when the stream socket `descriptor` has reached its end or failed; false while it is open, also
// when the client has sent more that is not read yet. A descriptor below 0 is a socket already closed.
bool clientHasLeft(qintptr descriptor);

} // namespace Sedran
