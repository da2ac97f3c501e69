#pragma once
// The running data server: its window, the start-up instance that attaches the database, the class
// object that gives every local connection its own session, the handover socket through which the
// dispatcher passes its clients' connections on, picture transfer, and the lifetime rule of a server
// started by the dispatcher (it ends with its last client).

#include "platform/comreg/classobject.h"
#include "svr/classobjectserver.h"
#include "svr/handoverserver.h"
#include "svr/server.h"
#include "svr/serversettings.h"
#include "svr/startmode.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

namespace Sedran {

class SessionHost;

class ServerProgram : public QObject {
    Q_OBJECT
public:
    ServerProgram(StartMode mode, const ServerSettings& settings, QObject* parent = nullptr);
    ~ServerProgram() override;

    // Creates the window, attaches the database, publishes the class object and, where the sockets name
    // one, the handover socket. On failure returns false with the reason.
    bool start(const Platform::LocalSockets& sockets, QString* error);

    TForm1& window() { return *m_form; }
    int clientCount() const { return m_clients; }

private:
    void attachDatabase();
    // The database attached: the tables added since made, old save attempts pruned now and daily.
    void attached(QSqlDatabase& db);
    void publishHandover(const QString& path);
    void onSessionCount(int count);

    StartMode m_mode;
    ServerSettings m_settings;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<SessionHost> m_host;
    ClassObjectServer m_classObject;
    HandoverServer m_handover;
    QTimer m_pruning;
    int m_clients = 0;
};

// The whole program after the application object exists: switches, registration, the single-instance
// check, then the server until it ends. Returns the exit code.
int runServer();

// Without a display the server runs on the offscreen platform; call before the application object.
void chooseHeadlessPlatform();

} // namespace Sedran
