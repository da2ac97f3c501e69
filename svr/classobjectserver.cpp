#include "svr/classobjectserver.h"

namespace Sedran {

bool ClassObjectServer::publish(const QString& name) {
    QLocalServer::removeServer(name);
    setSocketOptions(QLocalServer::UserAccessOption);
    return listen(name);
}

void ClassObjectServer::incomingConnection(quintptr descriptor) {
    emit objectRequested(descriptor);
}

} // namespace Sedran
