#include "svr/classobjectserver.h"

#include "platform/comreg/connectionhandover.h"
#include "platform/comreg/localowner.h"

namespace Sedran {

bool ClassObjectServer::publish(const QString& name) {
    return listen(name); // its user's alone, replacing what a dead server left
}

void ClassObjectServer::incomingConnection(quintptr descriptor) {
#ifdef Q_OS_UNIX
    // Only the user's own dispatcher (and programs) get a server object: another user's process would have
    // a session on the shop's database without logging in.
    if (!Platform::peerIsSameUser(qintptr(descriptor))) {
        qWarning("sedran: 拒绝了其他用户 (uid %lld) 对类对象的连接",
                 Platform::peerUserId(qintptr(descriptor)));
        Platform::closeDescriptor(qintptr(descriptor));
        return;
    }
#endif
    emit objectRequested(descriptor);
}

} // namespace Sedran
