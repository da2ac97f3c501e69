#pragma once
// The published class object: a local server on which every connection is one new server object. A
// connection from a process of another user is closed unanswered.

#include "svr/locallistener.h"

namespace Sedran {

class ClassObjectServer : public LocalListener {
    Q_OBJECT
public:
    using LocalListener::LocalListener;

    // Listens on name, clearing a socket file that a dead server left behind. Call only while holding the
    // single-instance lock.
    bool publish(const QString& name);

signals:
    void objectRequested(quintptr descriptor);

protected:
    void incomingConnection(quintptr descriptor) override;
};

} // namespace Sedran
