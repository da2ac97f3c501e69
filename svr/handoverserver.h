#pragma once
// The data server's handover socket: the dispatcher passes each client's connection through it once the
// client's hello is answered (platform/comreg/connectionhandover.h), so that the client talks to its session
// straight. A peer of another user is closed unread, as is a message that is no dispatcher's.

#include "svr/locallistener.h"

namespace Sedran {

class HandoverServer : public LocalListener {
    Q_OBJECT
public:
    using LocalListener::LocalListener;

    // Listens on path (in the user's private folder), clearing a socket file that a dead server left
    // behind. Call only while holding the single-instance lock.
    bool publish(const QString& path);

signals:
    // The client's connection, what the dispatcher had read of it, and the lifeline to the dispatcher; the
    // receiver owns both descriptors.
    void connectionHandedOver(qintptr connection, const QByteArray& alreadyRead, qintptr lifeline);

protected:
    void incomingConnection(quintptr descriptor) override;
};

} // namespace Sedran
