#pragma once
// A listening local (Unix domain) socket that never stops listening: a connection that cannot be accepted
// for want of descriptors or memory waits in the socket's queue while the listener backs off and tries
// again, where QLocalServer would close its socket for good and lock every later client out.

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

namespace Sedran {

class LocalListener : public QObject {
    Q_OBJECT
public:
    explicit LocalListener(QObject* parent = nullptr);
    ~LocalListener() override; // closes and removes the socket

    // Listens at path (an absolute path, or a name in the temporary folder as QLocalSocket finds it), the
    // socket readable and writable by its user alone, removing what a dead server left there. False with
    // errorString() when it cannot.
    bool listen(const QString& name);
    void close();
    bool isListening() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }
    QString fullServerName() const { return m_path; }

protected:
    // An accepted connection; the receiver owns the descriptor.
    virtual void incomingConnection(quintptr descriptor) = 0;

private:
    void acceptPending();

    int m_fd = -1;
    QString m_path;
    QString m_error;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_retry;
    int m_backoffMs = 0;
};

} // namespace Sedran
