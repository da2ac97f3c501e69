#include "svr/execution/requestserver.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/quicklook.h"
#include "platform/remote/wireframe.h"

#include <QAbstractSocket>
#include <QIODevice>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>

namespace Sedran {

namespace {
// The sessions looking for their next request at this moment.
std::atomic<int> looking{0};
// The bytes of unfinished frames that all connections hold.
std::atomic<qint64> unfinished{0};

// What `call` threw, in the words a refusal carries; nothing when it returned.
template <typename Call> std::optional<QString> failureOf(const Call& call) {
    try {
        call();
    } catch (const Platform::DataError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return std::nullopt;
}
} // namespace

QString unfinishedFramesMessage() {
    return QStringLiteral(
               "数据服务器同时接收中的消息已达上限 %1 MiB, 这个连接发来的消息太大, 未能接收, 连接已断开: "
               "请稍后再试")
        .arg(kUnfinishedFramesBudget / (1024 * 1024));
}

RequestServer::RequestServer(QIODevice* device, Sedran::RequestHandler* handler, QObject* parent)
    : QObject(parent), m_device(device), m_handler(handler),
      m_reader(std::make_unique<Platform::Wire::FrameReader>()), m_silence(new QTimer(this)) {
    connect(device, &QIODevice::readyRead, this, &RequestServer::serve);
    // Once the client has read enough of what it was sent, its requests are served again.
    connect(device, &QIODevice::bytesWritten, this, [this] {
        if (!clientBehind() && (m_reader->pending() > 0 || m_device->bytesAvailable() > 0))
            serve();
    });
    if (auto* tcp = qobject_cast<QAbstractSocket*>(device))
        tcp->setReadBufferSize(kSocketReadBuffer);
    else if (auto* local = qobject_cast<QLocalSocket*>(device))
        local->setReadBufferSize(kSocketReadBuffer);
    m_silence->setSingleShot(true);
    connect(m_silence, &QTimer::timeout, this, &RequestServer::silenceEnded);
}

RequestServer::~RequestServer() {
    unfinished -= m_unfinishedHeld;
}

bool RequestServer::clientBehind() const {
    return m_device->bytesToWrite() > kUnsentAnswersBudget;
}

bool RequestServer::holdUnfinished() {
    const qint64 held = m_reader->pending();
    const qint64 more = held - m_unfinishedHeld;
    if (more > 0 && held > kSmallFrameBytes && unfinished.load() + more > kUnfinishedFramesBudget)
        return false;
    unfinished += more;
    m_unfinishedHeld = held;
    return true;
}

void RequestServer::serveFrom(const QByteArray& readBefore) {
    m_reader->append(readBefore);
    serve();
}

void RequestServer::serve() {
    // Looking for the next request below reads the socket, which signals it again: the loop serves that.
    if (m_serving || clientBehind())
        return;
    m_serving = true;
    m_silence->stop();
    const auto done = qScopeGuard([this] {
        m_serving = false;
        watchSilence();
    });
    // A client's next request often follows its answer within a fraction of a millisecond (the requests
    // of a window opening, a save's batch after its check): it is looked for a moment before this thread
    // sleeps (quicklook.h). Only a few sessions look at once, so that those looking never keep the
    // processors from the sessions at work.
    static const int lookingAtOnce = std::max(1, QThread::idealThreadCount() / 4);
    while (serveArrived()) {
        if (looking.fetch_add(1) < lookingAtOnce)
            Platform::lookWithoutSleeping(*m_device, [this] { return m_device->bytesAvailable() > 0; });
        looking.fetch_sub(1);
        if (m_device->bytesAvailable() == 0 || clientBehind())
            return;
    }
}

bool RequestServer::serveArrived() {
    m_reader->append(m_device->readAll());
    while (const auto body = m_reader->next()) {
        Platform::Wire::Op op = Platform::Wire::Op::Hello;
        const std::optional<Platform::Wire::Response> response = answer(*body, op);
        if (!response) {
            emit protocolError(QStringLiteral("收到的消息不是有效的 CBOR 映射"));
            return false;
        }
        QByteArray encoded = Platform::Wire::encodeResponse(*response, op);
        if (encoded.size() > Platform::Wire::kMaxFrameSize)
            encoded = Platform::Wire::encodeResponse(
                Platform::Wire::Response::failure(response->id, Platform::Wire::answerTooLargeMessage()), op);
        m_device->write(Platform::Wire::encodeFrame(encoded));
        // The rest waits, in this reader and in the socket, until the client reads.
        if (clientBehind())
            break;
    }
    if (!holdUnfinished()) {
        m_device->write(Platform::Wire::encodeFrame(Platform::Wire::encodeResponse(
            Platform::Wire::Response::failure(0, unfinishedFramesMessage()), Platform::Wire::Op::Hello)));
        flushDevice();
        emit protocolError(unfinishedFramesMessage());
        return false;
    }
    flushDevice();
    if (m_reader->broken()) {
        emit protocolError(m_reader->error());
        return false;
    }
    return true;
}

// The answers go out now rather than on the event loop's next round, which the client would wait for.
void RequestServer::flushDevice() {
    if (auto* tcp = qobject_cast<QAbstractSocket*>(m_device))
        tcp->flush();
    else if (auto* local = qobject_cast<QLocalSocket*>(m_device))
        local->flush();
}

void RequestServer::watchSilence() {
    if (m_silenceLimitMs > 0 && m_handler->holdsForClient())
        m_silence->start(m_silenceLimitMs);
}

// Bytes that came meanwhile are served first (a request whose readyRead is still to be delivered, or the
// start of one): the client is not silent, and the limit starts again after them.
void RequestServer::silenceEnded() {
    if (m_device->bytesAvailable() > 0)
        serve();
    else
        m_handler->clientSilent(m_silenceLimitMs);
}

// A map that is no valid request is refused with its id where it could be read; the session goes on.
// Bytes that are no whole CBOR map get no answer (nullopt). A request read whole is such a map, so the
// bytes are looked over again only when the request could not be read.
std::optional<Platform::Wire::Response> RequestServer::answer(const QByteArray& body,
                                                              Platform::Wire::Op& op) {
    qint64 id = 0;
    Platform::Wire::Request request;
    if (const std::optional<QString> unread =
            failureOf([&] { request = Platform::Wire::decodeRequest(body, &id); }))
        return Platform::Wire::isCborMap(body) ? std::optional(Platform::Wire::Response::failure(id, *unread))
                                               : std::nullopt;
    op = request.op;
    Platform::Wire::Response response;
    if (const std::optional<QString> failed = failureOf([&] { response = m_handler->handle(request); }))
        return Platform::Wire::Response::failure(id, *failed);
    response.id = id;
    return response;
}

} // namespace Sedran
