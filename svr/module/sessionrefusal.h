#pragma once
// A connection the server does not serve (its limit of sessions reached, or no descriptors free for a
// session) is told so: its first request is read, within a small bound and a short wait, and answered with
// the refusal under that request's id (the dispatcher passes it on to its client as the answer to the
// client's hello); then the connection closes. It costs no thread and no descriptor: the refusals run on
// the thread of the SessionHost.

#include <QString>
#include <QtGlobal>

class QObject;

namespace Sedran {

enum class RefusedTransport { Tcp, Local };

// Takes the descriptor over; alreadyRead is what was read of the connection before (a connection the
// dispatcher handed over). Beyond a few refusals at once, a connection is closed without a word.
void refuseSession(RefusedTransport transport, qintptr descriptor, const QString& message, QObject* parent,
                   const QByteArray& alreadyRead = {});

} // namespace Sedran
