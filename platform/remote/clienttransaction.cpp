#include "platform/remote/clienttransaction.h"

#include "platform/dataset/appserver.h"
#include "platform/dataset/dataerror.h"

namespace Platform {

ClientTransaction::ClientTransaction(AppServer& server) : m_server(server) {
    m_server.beginTransaction();
}

ClientTransaction::~ClientTransaction() {
    try {
        rollback();
    } catch (...) {
        // rollback() is quiet about the connection; nothing else may leave a destructor either
    }
}

void ClientTransaction::commit() {
    if (!m_open)
        throw DataError(QStringLiteral("没有未结束的事务可以提交"));
    m_open = false;
    m_server.commitTransaction();
}

void ClientTransaction::rollback() {
    if (!m_open)
        return;
    m_open = false;
    try {
        m_server.rollbackTransaction();
    } catch (const DataError&) {
        // the connection is gone, and with it the server's transaction
    }
}

} // namespace Platform
