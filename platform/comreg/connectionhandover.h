#pragma once
// How the dispatcher hands a client's connection to the data server that serves it, so that the client's
// requests and answers no longer pass through the dispatcher: the data server listens on a local socket in a
// folder only its user can enter (classobject.h), the dispatcher connects to it after the client's hello and
// sends the connection's descriptor (SCM_RIGHTS) with the bytes of it that it had read already. That local
// connection then stays open as the client's lifeline: it closes when the session ends, and the session ends
// when it closes (the dispatcher counts its clients by it). Unix only; elsewhere the dispatcher relays the
// bytes.
//
// The dispatcher sends one message: a 4-byte big-endian length and that many bytes read from the client,
// the descriptor riding with its first byte. The server answers kHandoverTaken once the session is counted
// and serving; nothing else passes.

#include <QByteArray>
#include <QByteArrayView>

namespace Platform {

constexpr char kHandoverTaken = '\x01';
// More than the dispatcher ever holds of a client (its hello and its relay window); a larger length is no
// dispatcher's.
constexpr qsizetype kMaxHandedBytes = 2 * 1024 * 1024;

// Sends bytes (not empty) on a local socket with descriptor riding along; returns the bytes sent (the rest
// is the caller's to send), or -1 when nothing was (descriptor included).
qint64 sendWithDescriptor(qintptr socket, qintptr descriptor, QByteArrayView bytes);

// Reads what a local socket holds (at most maxBytes) into bytes, taking a descriptor that came along into
// *descriptor (a second one, or one beyond the first, is closed). Returns the bytes read, 0 at the end of the
// stream, -1 on an error (none waiting counts as 0 bytes read with wouldBlock set).
qint64 receiveWithDescriptor(qintptr socket, QByteArray& bytes, qsizetype maxBytes, qintptr* descriptor,
                             bool* wouldBlock);

// Closes a descriptor this process was given.
void closeDescriptor(qintptr descriptor);

} // namespace Platform
