#include "svr/module/sessionrefusal.h"

#include "platform/comreg/connectionhandover.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"

#include <QLocalSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace Sedran {

namespace {

// A first request larger than a hello is answered without its id rather than read whole.
constexpr qint64 kFirstRequestBound = 64 * 1024;
constexpr int kWaitMs = 10000;
constexpr int kRefusingAtOnce = 64;
int refusing = 0;

class Refusal : public QObject {
public:
    Refusal(QIODevice* device, const QString& message, const QByteArray& alreadyRead, QObject* parent)
        : QObject(parent), m_device(device), m_message(message) {
        ++refusing;
        m_device->setParent(this);
        connect(m_device, &QIODevice::readyRead, this, &Refusal::read);
        QTimer::singleShot(kWaitMs, this, [this] { deleteLater(); });
        take(alreadyRead);
        read();
    }
    ~Refusal() override { --refusing; }

private:
    void take(const QByteArray& bytes) {
        m_read += bytes.size();
        m_reader.append(bytes);
    }

    void read() {
        if (m_answered)
            return;
        take(m_device->read(std::max<qint64>(kFirstRequestBound + 4 - m_read, 0)));
        qint64 id = 0;
        if (const auto body = m_reader.next()) {
            try {
                Platform::Wire::decodeRequest(*body, &id);
            } catch (const Platform::DataError&) {
                // Whatever it was, it is refused: under its id as far as that was read.
            }
        } else if (!m_reader.broken() && m_read < kFirstRequestBound + 4) {
            return; // more of it to come
        }
        answer(id);
    }

    void answer(qint64 id) {
        m_answered = true;
        m_device->write(Platform::Wire::encodeFrame(Platform::Wire::encodeResponse(
            Platform::Wire::Response::failure(id, m_message), Platform::Wire::Op::Hello)));
        if (auto* tcp = qobject_cast<QTcpSocket*>(m_device)) {
            connect(tcp, &QTcpSocket::disconnected, this, &QObject::deleteLater);
            tcp->disconnectFromHost();
        } else if (auto* local = qobject_cast<QLocalSocket*>(m_device)) {
            connect(local, &QLocalSocket::disconnected, this, &QObject::deleteLater);
            local->disconnectFromServer();
        }
    }

    QIODevice* m_device;
    QString m_message;
    Platform::Wire::FrameReader m_reader;
    qint64 m_read = 0;
    bool m_answered = false;
};

} // namespace

void refuseSession(RefusedTransport transport, qintptr descriptor, const QString& message, QObject* parent,
                   const QByteArray& alreadyRead) {
    if (refusing >= kRefusingAtOnce) {
        Platform::closeDescriptor(descriptor);
        return;
    }
    QIODevice* device = nullptr;
    if (transport == RefusedTransport::Local) {
        auto* socket = new QLocalSocket;
        if (!socket->setSocketDescriptor(quintptr(descriptor))) {
            delete socket;
            Platform::closeDescriptor(descriptor);
            return;
        }
        device = socket;
    } else {
        auto* socket = new QTcpSocket;
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            Platform::closeDescriptor(descriptor);
            return;
        }
        device = socket;
    }
    new Refusal(device, message, alreadyRead, parent);
}

} // namespace Sedran
