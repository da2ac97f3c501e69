#pragma once
// TCP keep-alive on a connection between a client and the data server, probed soon enough that an end
// that vanished without closing (a PC switched off, a cable pulled, a network gone) is noticed within
// about a minute instead of the system's two hours: the data server then ends that client's session, and
// a client its connection.

class QAbstractSocket;

namespace Platform {

// On a connected socket. Where the system cannot time the probes, its own timing stands.
void keepAlive(QAbstractSocket& socket);

} // namespace Platform
