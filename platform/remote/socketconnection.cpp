#include "platform/remote/socketconnection.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/keepalive.h"
#include "platform/remote/quicklook.h"
#include "platform/remote/wireframe.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QVersionNumber>
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace Platform {

namespace {
const QString kLost = QStringLiteral("与数据服务器的连接已断开");
const QString kClosed = QStringLiteral("与数据服务器的连接已关闭");
const QString kClosedInTransaction = QStringLiteral("与数据服务器的连接已关闭, 未完成的事务已撤销");
// How long a call waits for its answer on the socket alone before it waits in an event loop: short enough
// that nobody sees the windows stand still.
constexpr qint64 kQuickAnswerMs = 4;

SlowAnswerHook g_slowAnswerHook;
// The thread that set the hook: the only one whose waits it is told (a program's other threads may call).
std::atomic<QThread*> g_slowAnswerThread = nullptr;

// A local event loop that also ends when the server has said nothing for the time allowed, counted from
// `heard` (which the connection starts again with each word that comes); timedOut tells the two apart. Its
// one timer also tells the slow-answer hook of a long wait, counted from `since`, each second: a quick answer
// costs no more than the time-out did.
class TimedLoop {
public:
    QEventLoop loop;
    bool timedOut = false;

    TimedLoop(const QElapsedTimer& since, const QElapsedTimer& heard, qint64 allowedMs)
        : m_since(since), m_heard(heard), m_allowedMs(allowedMs) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &loop, [this] { tick(); });
        m_timer.start(untilNextTick());
    }
    ~TimedLoop() {
        if (s_shown != this)
            return;
        s_shown = nullptr;
        if (g_slowAnswerHook.done)
            g_slowAnswerHook.done();
    }
    TimedLoop(const TimedLoop&) = delete;
    TimedLoop& operator=(const TimedLoop&) = delete;

private:
    // Whether this wait is the one the hook shows, or may become it: a call made inside a wait that is
    // shown waits unseen, and the hook goes on counting the first one's seconds.
    bool shows() const {
        return QThread::currentThread() == g_slowAnswerThread && g_slowAnswerHook.waiting &&
               (!s_shown || s_shown == this);
    }
    int untilNextTick() const {
        qint64 next = m_allowedMs - m_heard.elapsed();
        if (shows()) { // the next whole second, the first once it has waited SlowAnswerMs
            const qint64 waited = m_since.elapsed();
            const qint64 second =
                std::max<qint64>(TSocketConnection::SlowAnswerMs, wholeSeconds(waited) * 1000 + 1000);
            next = std::min(next, second - waited);
        }
        return int(std::max<qint64>(0, next));
    }
    void tick() {
        if (m_heard.elapsed() >= m_allowedMs) {
            timedOut = true;
            loop.quit();
            return;
        }
        if (shows()) {
            s_shown = this;
            g_slowAnswerHook.waiting(int(wholeSeconds(m_since.elapsed())));
        }
        m_timer.start(untilNextTick());
    }
    // Rounded: a coarse timer may come a little early.
    static qint64 wholeSeconds(qint64 ms) { return (ms + 500) / 1000; }

    static inline thread_local const TimedLoop* s_shown = nullptr;
    QTimer m_timer;
    QElapsedTimer m_since;
    const QElapsedTimer& m_heard;
    qint64 m_allowedMs;
};
// Why a connection could not be made, in the program's words where the reason is a usual one.
QString socketFault(const QTcpSocket& socket) {
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("没有程序在该端口上监听");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("找不到该主机");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("网络不通");
    default:
        return socket.errorString();
    }
}

} // namespace

TSocketConnection::TSocketConnection(QObject* parent) : QObject(parent) {}

void TSocketConnection::setSlowAnswerHook(SlowAnswerHook hook) {
    g_slowAnswerHook = std::move(hook);
    g_slowAnswerThread = QThread::currentThread();
}

TSocketConnection::~TSocketConnection() {
    for (Pending* p : std::as_const(m_pending))
        if (p->loop)
            p->loop->quit();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

bool TSocketConnection::Connected() const {
    return m_open;
}

void TSocketConnection::Open() {
    if (m_open)
        return;
    dropSocket();
    m_lostMessage.clear();
    m_inTransaction = false;
    m_lostInTransaction = false;
    m_held.clear();
    m_heldReads = 0;
    m_knownFields.clear(); // their numbers were the last session's
    m_socket = new QTcpSocket(this);
    m_reader = std::make_unique<Wire::FrameReader>();

    bool timedOut = false;
    {
        QElapsedTimer since;
        since.start();
        TimedLoop wait(since, since, qMin(Timeout, 15000));
        connect(m_socket, &QTcpSocket::connected, &wait.loop, &QEventLoop::quit);
        connect(m_socket, &QTcpSocket::errorOccurred, &wait.loop, &QEventLoop::quit);
        m_socket->connectToHost(Host, quint16(Port));
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            wait.loop.exec(QEventLoop::ExcludeUserInputEvents);
        timedOut = wait.timedOut;
    }
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        const QString reason = timedOut ? QStringLiteral("连接超时") : socketFault(*m_socket);
        dropSocket();
        throw DataError(QStringLiteral("无法连接数据服务器 %1:%2 (%3)").arg(Host).arg(Port).arg(reason));
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    keepAlive(*m_socket);
    connect(m_socket, &QTcpSocket::readyRead, this, &TSocketConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { onLost(kLost); });
    // A time-out is only the quick wait's (roundTrips), which leaves the connection as it was.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::SocketTimeoutError)
            onLost(kLost);
    });
    m_open = true;

    Wire::Request hello;
    hello.op = Wire::Op::Hello;
    hello.server = ServerName;
    hello.guid = ServerGUID;
    hello.secret = Secret;
    const Wire::Response answer = roundTrips({hello}).constFirst();
    if (!answer.ok) {
        Close();
        throw DataError(answer.error);
    }
    m_serverVersion = answer.version;
    m_writersTakeTurns = answer.writersTakeTurns;
    // A server from 1.1 on reads inside a batch; an older one is asked such reads one by one.
    m_batchReads = QVersionNumber::fromString(m_serverVersion) >= QVersionNumber(1, 1);
    emit connectedChanged(true);
}

void TSocketConnection::Close() {
    const bool wasOpen = m_open;
    m_open = false;
    m_lostMessage.clear();
    for (Pending* p : std::as_const(m_pending))
        if (p->loop)
            p->loop->quit();
    dropSocket();
    // The server rolled the open transaction back with the connection: the rest of the caller's sequence
    // must not go to a new session, where it would be stored piecemeal.
    if (m_inTransaction)
        m_lostMessage = kClosedInTransaction;
    if (wasOpen)
        emit connectedChanged(false);
}

void TSocketConnection::dropSocket() {
    m_held.clear(); // they would have gone with the connection's transaction
    m_heldReads = 0;
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void TSocketConnection::onLost(const QString& message) {
    if (!m_open)
        return;
    m_open = false;
    m_lostMessage = message;
    m_lostInTransaction = m_inTransaction;
    for (Pending* p : std::as_const(m_pending))
        if (p->loop)
            p->loop->quit();
    dropSocket();
    emit connectedChanged(false);
    emit connectionLost(message, m_pending.isEmpty());
}

void TSocketConnection::onReadyRead() {
    if (!m_socket)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (!bytes.isEmpty())
        m_heard.restart(); // the server is there: a long answer that keeps coming is waited for
    m_reader->append(bytes);
    while (const auto body = m_reader->next()) {
        Wire::Response response;
        try {
            response = Wire::decodeResponse(*body);
        } catch (const DataError&) {
            onLost(QStringLiteral("收到数据服务器的无效消息, 连接已断开"));
            return;
        }
        Pending* p = m_pending.value(response.id);
        if (!p)
            continue; // an answer nobody waits for any more
        p->response = std::move(response);
        if (p->loop)
            p->loop->quit();
    }
    if (m_reader->broken())
        onLost(QStringLiteral("收到数据服务器的无效消息, 连接已断开"));
}

// The requests go out together and are answered in order; the answers are awaited together.
QList<Wire::Response> TSocketConnection::roundTrips(QList<Wire::Request> requests) {
    std::vector<Pending> pending(size_t(requests.size()));
    QByteArray frames;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        requests[i].id = m_nextId++;
        m_pending.insert(requests[i].id, &pending[size_t(i)]);
        frames += Wire::encodeFrame(Wire::encodeRequestBody(requests[i]));
    }
    // Waiting until the end, also while a time-out gives the connection up: that loss is this call's.
    const auto forget = qScopeGuard([&] {
        for (const Wire::Request& r : std::as_const(requests))
            m_pending.remove(r.id);
    });
    m_socket->write(frames);
    m_socket->flush();
    m_heard.start();

    const auto answered = [&] {
        return std::all_of(pending.cbegin(), pending.cend(),
                           [](const Pending& p) { return p.response.has_value(); });
    };
    // Most answers come within a millisecond. A quick one is looked for without sleeping first
    // (quicklook.h), then waited for on the socket alone, which wakes this thread as soon as it arrives,
    // without the event loop's rounds and wake-ups on the way. A longer request is waited for in the event
    // loop, so that windows repaint. A connection lost meanwhile leaves its socket until the event loop
    // deletes it.
    QElapsedTimer since;
    since.start();
    if (m_socket)
        lookWithoutSleeping(*m_socket, [&] { return answered() || !m_open; });
    while (!answered() && m_open && since.elapsed() < kQuickAnswerMs)
        if (!m_socket->waitForReadyRead(int(kQuickAnswerMs - since.elapsed())))
            break;
    bool timedOut = false;
    {
        TimedLoop wait(since, m_heard, Timeout);
        for (Pending& p : pending)
            p.loop = &wait.loop;
        // However soon the answer came, the event loop runs once inside the call, as it always has: what
        // the caller's windows posted meanwhile (a window shown, a focus, an object deleted later) is
        // handled before the call returns.
        if (answered()) {
            QMetaObject::invokeMethod(&wait.loop, &QEventLoop::quit, Qt::QueuedConnection);
            wait.loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        while (!answered() && m_open && !wait.timedOut)
            wait.loop.exec(QEventLoop::ExcludeUserInputEvents);
        for (Pending& p : pending)
            p.loop = nullptr;
        timedOut = wait.timedOut;
    }
    if (answered()) {
        QList<Wire::Response> responses;
        for (Pending& p : pending)
            responses.append(std::move(*p.response));
        return responses;
    }
    if (timedOut) {
        // The answer may still come; the session's state is unknown, so the connection is given up.
        const QString message =
            QStringLiteral("数据服务器在 %1 秒内没有响应, 连接已断开").arg(Timeout / 1000.0);
        onLost(message);
        throw DataError(message);
    }
    throw DataError(m_lostMessage.isEmpty() ? kClosed : m_lostMessage);
}

void TSocketConnection::ensureConnected() {
    if (m_open)
        return;
    if (m_lostMessage.isEmpty()) {
        Open();
        return;
    }
    // What a transaction sent went with the broken or closed session: the transaction does not go on in a
    // new one, where it would be stored piecemeal.
    if (m_inTransaction)
        throw DataError(m_lostMessage);
    reopen();
}

// A connection that broke is opened again for the next request outside a transaction, so that a sale on
// the screen is saved once the data server is back rather than lost with the program. Until then each
// request fails with the words of the break, and tries again.
void TSocketConnection::reopen() {
    const QString lost = m_lostMessage;
    if (BeforeReopen)
        BeforeReopen();
    try {
        Open();
    } catch (const DataError&) {
        m_lostMessage = lost;
        throw DataError(lost);
    }
}

// What the transaction held back goes first, as one batch: its failure is the first one thrown. Returns
// the answers to the requests given.
QList<Wire::Response> TSocketConnection::callAll(QList<Wire::Request> requests) {
    ensureConnected();
    const bool batched = !m_held.isEmpty();
    const qsizetype reads = std::exchange(m_heldReads, 0);
    if (batched) {
        Wire::Request batch;
        batch.op = Wire::Op::Batch;
        batch.requests = std::exchange(m_held, {});
        requests.prepend(std::move(batch));
    }
    QList<Wire::Response> responses = roundTrips(std::move(requests));
    for (const Wire::Response& response : std::as_const(responses))
        if (!response.ok)
            throw DataError(response.error);
    if (batched) {
        const QList<QVariantList> rows = responses.takeFirst().reads;
        if (rows.size() != reads)
            throw DataError(QStringLiteral("收到的应答格式错误: 批量请求的读取结果数目不符"));
        m_earlierRows.append(rows);
    }
    return responses;
}

Wire::Response TSocketConnection::call(Wire::Request request) {
    return callAll({std::move(request)}).constFirst();
}

namespace {
constexpr qsizetype kKnownFieldsKept = 256;

// A request of a provider with a text and its values: a fetch or an execute.
Wire::Request providerRequest(Wire::Op op, const QString& provider, const std::optional<QString>& sql,
                              const QList<Param>& params) {
    Wire::Request r;
    r.op = op;
    r.provider = provider;
    r.sql = sql;
    r.params = params;
    return r;
}

QString knownFieldsKey(const Wire::Request& r) {
    return r.provider + (r.sql ? u'\n' + *r.sql : QString());
}
} // namespace

// The request names the field definitions the client holds for the same provider and text, so that the
// answer leaves them out when they are still the same. The claim travels with the request: an answer that
// leaves them out is read with the definitions claimed, whatever other answers came meanwhile.
Wire::Request TSocketConnection::fetchRequest(const QString& provider, const std::optional<QString>& sql,
                                              const QList<Param>& params, KnownFields& claimed) const {
    Wire::Request r = providerRequest(Wire::Op::Fetch, provider, sql, params);
    claimed = m_knownFields.value(knownFieldsKey(r));
    r.knownFieldsId = claimed.id;
    return r;
}

DataPacket TSocketConnection::packetOf(const Wire::Request& request, const KnownFields& claimed,
                                       Wire::Response& response) {
    if (response.fieldsLeftOut) {
        if (response.fieldsId != claimed.id)
            throw DataError(
                QStringLiteral("收到的应答格式错误: 字段定义 %1 未曾收到").arg(response.fieldsId));
        response.packet.fields = claimed.fields;
    } else if (response.fieldsId != 0) {
        const QString key = knownFieldsKey(request);
        if (m_knownFields.size() >= kKnownFieldsKept && !m_knownFields.contains(key))
            m_knownFields.clear(); // a session that keeps sending new texts gains nothing from keeping them
        m_knownFields.insert(key, {response.fieldsId, response.packet.fields});
    }
    return std::move(response.packet);
}

DataPacket TSocketConnection::fetch(const QString& provider, const std::optional<QString>& sql,
                                    const QList<Param>& params) {
    KnownFields claimed;
    const Wire::Request r = fetchRequest(provider, sql, params, claimed);
    Wire::Response response = call(r);
    return packetOf(r, claimed, response);
}

QList<DataPacket> TSocketConnection::fetchEach(const QList<Query>& queries) {
    QList<Wire::Request> requests;
    QList<KnownFields> claims(queries.size());
    for (qsizetype i = 0; i < queries.size(); ++i)
        requests.append(fetchRequest(queries[i].provider, queries[i].sql, queries[i].params, claims[i]));
    QList<Wire::Response> responses = callAll(requests);
    QList<DataPacket> packets;
    for (qsizetype i = 0; i < responses.size(); ++i)
        packets.append(packetOf(requests[i], claims[i], responses[i]));
    return packets;
}

namespace {
Wire::Request executeRequest(const QString& provider, const std::optional<QString>& sql,
                             const QList<Param>& params) {
    return providerRequest(Wire::Op::Execute, provider, sql, params);
}

Wire::Request applyRequest(const QString& provider, const QString& sql, int maxErrors,
                           const QList<FieldDef>& fields, const QList<Change>& changes) {
    Wire::Request r = providerRequest(Wire::Op::Apply, provider, sql, {});
    r.maxErrors = maxErrors;
    r.fields = fields;
    r.changes = changes;
    return r;
}
} // namespace

QList<ApplyFailure> TSocketConnection::apply(const QString& provider, const QString& sql, int maxErrors,
                                             const QList<FieldDef>& fields, const QList<Change>& changes) {
    return call(applyRequest(provider, sql, maxErrors, fields, changes)).failed;
}

ExecuteResult TSocketConnection::execute(const QString& provider, const std::optional<QString>& sql,
                                         const QList<Param>& params) {
    return call(executeRequest(provider, sql, params)).result;
}

QList<ExecuteResult> TSocketConnection::executeEach(const QString& provider,
                                                    const std::optional<QString>& sql,
                                                    const QList<QList<Param>>& calls) {
    QList<Wire::Request> requests;
    for (const QList<Param>& params : calls)
        requests.append(executeRequest(provider, sql, params));
    QList<ExecuteResult> results;
    for (const Wire::Response& response : callAll(std::move(requests)))
        results.append(response.result);
    return results;
}

// Without a transaction, or with a server that does not read inside a batch, the reads ran at once and
// their values are put in here.
void TSocketConnection::executeLater(const QString& provider, const std::optional<QString>& sql,
                                     const QList<Param>& params) {
    if (!m_inTransaction) {
        AppServer::executeLater(provider, sql, params);
        return;
    }
    Wire::Request r = executeRequest(provider, sql, params);
    if (!m_batchReads)
        resolveEarlierValues(r.params, m_earlierRows);
    m_held.append(std::move(r));
}

void TSocketConnection::applyLater(const QString& provider, const QString& sql, const QList<FieldDef>& fields,
                                   const QList<Change>& changes) {
    if (!m_inTransaction) {
        AppServer::applyLater(provider, sql, fields, changes);
        return;
    }
    Wire::Request r = applyRequest(provider, sql, 0, fields, changes);
    if (!m_batchReads)
        resolveEarlierValues(r.changes, m_earlierRows);
    m_held.append(std::move(r));
}

qint64 TSocketConnection::readLater(const QString& provider, const QString& sql, const QList<Param>& params,
                                    const QString& missing) {
    if (!m_inTransaction || !m_batchReads)
        return AppServer::readLater(provider, sql, params, missing);
    Wire::Request r = providerRequest(Wire::Op::Fetch, provider, sql, params);
    r.missing = missing;
    m_held.append(std::move(r));
    ++m_heldReads;
    return m_earlierRows.size() + m_heldReads - 1;
}

void TSocketConnection::beginTransaction() {
    if (m_inTransaction)
        throw DataError(QStringLiteral("已经有一个未结束的事务"));
    ensureConnected();
    Wire::Request r;
    r.op = Wire::Op::Begin;
    m_held = {std::move(r)};
    m_heldReads = 0;
    m_earlierRows.clear(); // the server counts the reads from the begin
    m_inTransaction = true;
}

bool TSocketConnection::endTransaction() {
    const bool held = std::exchange(m_inTransaction, false);
    const bool lost = std::exchange(m_lostInTransaction, false);
    if (!held)
        return false;
    if (lost)
        return true; // the break's words stay: the next request opens a new session
    if (m_open || m_lostMessage != kClosedInTransaction)
        return false;
    m_lostMessage.clear();
    return true;
}

namespace {
// Whether the transaction's begin has gone to the server.
bool begun(const QList<Wire::Request>& held) {
    return held.isEmpty() || held.constFirst().op != Wire::Op::Begin;
}
} // namespace

void TSocketConnection::commitTransaction() {
    // The transaction ends here whatever the answer: a commit that fails is rolled back by the server.
    if (endTransaction()) // undone with the closed or broken connection
        throw DataError(m_lostMessage.isEmpty() ? kClosedInTransaction : m_lostMessage);
    if (m_held.size() == 1 && !begun(m_held)) {
        m_held.clear(); // nothing was asked of the server
        return;
    }
    Wire::Request r;
    r.op = Wire::Op::Commit;
    if (m_held.isEmpty()) {
        call(std::move(r));
        return;
    }
    // The commit ends the batch, so that a failure in it commits nothing.
    m_held.append(std::move(r));
    callAll({});
}

void TSocketConnection::rollbackTransaction() {
    const bool reached = begun(m_held);
    m_held.clear();
    m_heldReads = 0;
    if (endTransaction() || !reached)
        return; // gone with the closed connection, or never begun on the server
    Wire::Request r;
    r.op = Wire::Op::Rollback;
    call(std::move(r));
}

} // namespace Platform
