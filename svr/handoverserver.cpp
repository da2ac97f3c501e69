#include "svr/handoverserver.h"

#include "platform/comreg/connectionhandover.h"
#include "platform/comreg/localowner.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

namespace Sedran {

namespace {

// A dispatcher sends its message at once; one that does not within this time is dropped.
constexpr int kMessageWaitMs = 10000;
constexpr qsizetype kLengthSize = 4;

// Reads the dispatcher's one message from a handover connection, then hands it on and goes.
class HandoverIntake : public QObject {
public:
    HandoverIntake(qintptr socket, HandoverServer* server)
        : QObject(server), m_server(server), m_socket(socket), m_notifier(socket, QSocketNotifier::Read) {
        connect(&m_notifier, &QSocketNotifier::activated, this, &HandoverIntake::read);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &HandoverIntake::drop);
        m_timer.start(kMessageWaitMs);
    }

private:
    void read() {
        // Never more than the message: what follows it is not to be read here.
        const qsizetype room =
            (m_bytes.size() < kLengthSize ? kLengthSize : kLengthSize + announced()) - m_bytes.size();
        bool wouldBlock = false;
        const qint64 got =
            Platform::receiveWithDescriptor(m_socket, m_bytes, room, &m_connection, &wouldBlock);
        if (wouldBlock)
            return;
        // The descriptor rides with the first byte: a message without one is no dispatcher's.
        if (got <= 0 || m_connection < 0 || (m_bytes.size() >= kLengthSize && announced() < 0)) {
            drop();
            return;
        }
        if (m_bytes.size() < kLengthSize || m_bytes.size() < kLengthSize + announced())
            return;
        m_notifier.setEnabled(false);
        m_timer.stop();
        emit m_server->connectionHandedOver(std::exchange(m_connection, -1), m_bytes.mid(kLengthSize),
                                            std::exchange(m_socket, -1));
        deleteLater();
    }

    // The length the message announces; -1 beyond what a dispatcher holds.
    qsizetype announced() const {
        const quint32 length = qFromBigEndian<quint32>(m_bytes.constData());
        return length > quint32(Platform::kMaxHandedBytes) ? -1 : qsizetype(length);
    }

    void drop() {
        m_notifier.setEnabled(false);
        Platform::closeDescriptor(std::exchange(m_connection, -1));
        Platform::closeDescriptor(std::exchange(m_socket, -1));
        deleteLater();
    }

    HandoverServer* m_server;
    qintptr m_socket;
    qintptr m_connection = -1;
    QByteArray m_bytes;
    QSocketNotifier m_notifier;
    QTimer m_timer;
};

} // namespace

bool HandoverServer::publish(const QString& path) {
    return listen(path); // its user's alone, replacing what a dead server left
}

void HandoverServer::incomingConnection(quintptr descriptor) {
    if (!Platform::peerIsSameUser(qintptr(descriptor))) {
        Platform::closeDescriptor(qintptr(descriptor));
        return;
    }
    new HandoverIntake(qintptr(descriptor), this);
}

} // namespace Sedran
