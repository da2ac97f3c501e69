#pragma once
// What a windowed program shows while a call waits long for the data server (the connection's
// slow-answer hook, socketconnection.h): the wait cursor and a small notice over its windows that counts
// the seconds, so that nobody takes the program for hung and ends it. The keys stay shut out as the wait
// shuts them out; the notice takes no focus, and goes the moment the wait ends.

#include <QString>

#include <memory>

class QLabel;

namespace Platform {

// The notice's text once the call has waited `seconds`.
QString ServerWaitText(int seconds);

// The hook while it lives (Application holds one). The notice, a frameless top-level box named
// "ServerWaitNotice", stands centred over the active window, or on the screen, and is raised each second:
// a display without a window manager keeps nothing on top by itself.
class ServerWaitNotice {
public:
    ServerWaitNotice();
    ~ServerWaitNotice();
    ServerWaitNotice(const ServerWaitNotice&) = delete;
    ServerWaitNotice& operator=(const ServerWaitNotice&) = delete;

private:
    void waiting(int seconds);
    void done();

    std::unique_ptr<QLabel> m_notice; // made for a wait that lasts, dropped when it ends
};

} // namespace Platform
