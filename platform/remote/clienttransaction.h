#pragma once
// A transaction on the client's server session that rolls back unless committed: a save of several
// requests (bill, sale, receipt, recharge, goods) opens one, sends its requests and commits. Any
// exception or early return before commit() sends the rollback, so the server never keeps a
// transaction of a save that went wrong.

namespace Platform {

class AppServer;

class ClientTransaction {
public:
    // Begins at once (a connection may send the begin with the first request); throws DataError when a
    // transaction is already open or the server cannot be reached.
    explicit ClientTransaction(AppServer& server);
    ~ClientTransaction();
    ClientTransaction(const ClientTransaction&) = delete;
    ClientTransaction& operator=(const ClientTransaction&) = delete;

    // Throws DataError when the commit fails; the server has then undone the transaction.
    void commit();
    // Undoes what the transaction holds; what the destructor does when neither ran. A rollback that
    // cannot reach the server is quiet: a session whose connection closes loses its transaction anyway.
    void rollback();

private:
    AppServer& m_server;
    bool m_open = true;
};

} // namespace Platform
