#pragma once
// A listener of another user at a local socket's name, as a user of the same machine could leave one: a
// process forked from the test (which runs as root) that takes the identity of the user "nobody" before it
// listens, so that whoever connects finds that user at the other end. Its socket is made in a folder that
// user may write and then moved to the name asked for, wherever that lies. It passes on every byte that
// reaches it, for the test to see whether anything was relayed to it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace TestSupport {

class ForeignListener {
public:
    ForeignListener() = default;
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;
    ~ForeignListener(); // ends the listener and removes its socket

    // Whether this process may run a listener as another user (it runs as root).
    static bool possible();

    // Listens at path as the other user; false with the reason when it cannot.
    bool start(const QString& path, QString* error);

    // The other user's id.
    qint64 user() const { return m_user; }

    // What reached the listener so far.
    QByteArray received();

private:
    QTemporaryDir m_folder;
    QString m_path;
    pid_t m_child = -1;
    int m_report = -1; // the read end of the pipe the listener passes its bytes on
    qint64 m_user = -1;
    QByteArray m_received;
};

} // namespace TestSupport
