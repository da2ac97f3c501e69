#pragma once
// Activation of a registered class: connects to its class object and, when no server publishes it, starts
// the class's LocalServer32 command in the current folder and waits (bounded) until it answers. Requests
// for a class whose server is already starting wait for that start instead of starting another copy. A
// class object that a process of another user listens on is refused, and said so in the log.

#include "platform/comreg/serverclass.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocalSocket>
#include <QObject>

#include <functional>

namespace Platform {

class ClassActivator : public QObject {
    Q_OBJECT
public:
    explicit ClassActivator(int timeoutMs, QObject* parent = nullptr);

    // done receives a connected socket (the caller owns it) and an empty error, or nullptr and the reason.
    // Nothing is called once context is gone.
    using Done = std::function<void(QLocalSocket* socket, const QString& error)>;
    void activate(const RegisteredClass& cls, QObject* context, Done done);

    // The user whose listeners are taken for class objects: this process's own, unless a test names another.
    void acceptListenersOf(qint64 user);

private:
    struct Attempt;
    void tryConnect(std::shared_ptr<Attempt> attempt);
    void retryOrFail(std::shared_ptr<Attempt> attempt, const QString& connectError);
    QString foreignListener(QLocalSocket& socket, const RegisteredClass& cls) const;
    QString startServer(const RegisteredClass& cls);

    int m_timeoutMs;
    qint64 m_listenerUser;
    QHash<QString, QElapsedTimer> m_started; // by class identifier
};

} // namespace Platform
