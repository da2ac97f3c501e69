#pragma once
// The client's connection to the data server (the windows' SocketConnection1): one TCP connection to
// the dispatcher, which hands it over (or relays it) to the server's remote data module for this client.
// Every call waits for its answer a few milliseconds on the socket alone, then in a local event loop
// that ignores user input, so windows repaint during a long request but the user cannot start another;
// a wait that goes on is told to the program's slow-answer hook, so that it shows that it waits, and a wait
// that hears nothing from the server for `Timeout` ends as a lost connection.

#include "platform/dataset/appserver.h"
#include "platform/remote/wiremessage.h"
#include "platform/remote/writerwait.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QTcpSocket;
class QEventLoop;

namespace Platform {

namespace Wire {
class FrameReader;
}

// How a program shows that it waits for the data server rather than seem hung; a windowed program sets it
// once at start (platform/ui). Once a wait has lasted TSocketConnection::SlowAnswerMs, `waiting` is told
// the whole seconds it has lasted, and again each second; `done` once it ends: the answer came, the time-out
// fired or the connection was lost. A quick answer meets neither, and a call made inside another call's
// wait that is shown is not shown on its own. Only waits on the thread that set the hook are told.
struct SlowAnswerHook {
    std::function<void(int seconds)> waiting;
    std::function<void()> done;
};

class TSocketConnection : public QObject, public AppServer {
    Q_OBJECT
public:
    explicit TSocketConnection(QObject* parent = nullptr);
    ~TSocketConnection() override;

    QString Host = QStringLiteral("127.0.0.1");
    int Port = 211;
    QString ServerName = QStringLiteral("Sedran.comtest");
    QString ServerGUID = QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");
    QString Secret; // sent in hello when set (dispatcher listening beyond loopback)
    // How long a call waits while the server says nothing (ms): then the connection is given up, closed, and
    // the call fails as one whose answer was lost (a save asks before it is sent again whether it was
    // stored). It counts the silence, not the whole call: every part of an answer that comes starts it
    // again, so a long answer that keeps coming is not cut. A stopped or hung server says nothing at all.
    // The programs take it from their settings ("Server.ini" [socket] answer_timeout). By default the
    // server's longest wait for other clients' writes (writerwait.h) and room for the rest of the request
    // on a busy machine: a save that waited that long is refused, its connection kept, never given up.
    int Timeout = kDefaultTimeout;
    static constexpr int kDefaultTimeout = Wire::kLongestWriterWaitMs + 15000;
    // Run before a connection that broke is opened again (the programs start their dispatcher again,
    // which ended with the data server); none: the connection is simply opened.
    std::function<void()> BeforeReopen;
    static constexpr int SlowAnswerMs = 2000;
    // The hook for every connection of the program (none: a wait shows nothing).
    static void setSlowAnswerHook(SlowAnswerHook hook);

    // Connects and opens a session; throws DataError when the server cannot be reached or refuses.
    void Open();
    void Close();
    bool Connected() const;
    void SetConnected(bool connected) { connected ? Open() : Close(); }
    QString ServerVersion() const { return m_serverVersion; }
    // What the hello's answer said of the server's database (platform/remote/README.md); the save asks it
    // nothing: it takes one order on every database.
    bool writersTakeTurns() const { return m_writersTakeTurns; }

    DataPacket fetch(const QString& provider, const std::optional<QString>& sql,
                     const QList<Param>& params) override;
    QList<ApplyFailure> apply(const QString& provider, const QString& sql, int maxErrors,
                              const QList<FieldDef>& fields, const QList<Change>& changes) override;
    ExecuteResult execute(const QString& provider, const std::optional<QString>& sql,
                          const QList<Param>& params) override;
    // Send every request before they wait for the answers.
    QList<DataPacket> fetchEach(const QList<Query>& queries) override;
    QList<ExecuteResult> executeEach(const QString& provider, const std::optional<QString>& sql,
                                     const QList<QList<Param>>& calls) override;
    // Held back inside a transaction until a request that waits for its answer, or the commit.
    void executeLater(const QString& provider, const std::optional<QString>& sql,
                      const QList<Param>& params) override;
    void applyLater(const QString& provider, const QString& sql, const QList<FieldDef>& fields,
                    const QList<Change>& changes) override;
    qint64 readLater(const QString& provider, const QString& sql, const QList<Param>& params,
                     const QString& missing) override;
    // Checks the connection at once and sends the begin with the transaction's first request.
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;

signals:
    void connectedChanged(bool connected);
    // The connection broke (the dispatcher or the server went away, a broken answer, a time-out). A
    // request that was waiting reports the message itself, as its error; idle tells that none was, so
    // that the program says it on its own.
    void connectionLost(const QString& message, bool idle);

private:
    // Field definitions that the session sent, under their number, by the request's provider and text.
    struct KnownFields {
        qint64 id = 0;
        QList<FieldDef> fields;
    };
    struct Pending {
        QEventLoop* loop = nullptr;
        std::optional<Wire::Response> response;
    };

    Wire::Request fetchRequest(const QString& provider, const std::optional<QString>& sql,
                               const QList<Param>& params, KnownFields& claimed) const;
    DataPacket packetOf(const Wire::Request& request, const KnownFields& claimed, Wire::Response& response);
    Wire::Response call(Wire::Request request);
    QList<Wire::Response> callAll(QList<Wire::Request> requests);
    QList<Wire::Response> roundTrips(QList<Wire::Request> requests);
    void ensureConnected();
    void reopen();
    void onReadyRead();
    void onLost(const QString& message);
    void dropSocket();
    // Ends the transaction on this side; true when the connection was closed or broke under it, so that
    // the server has undone it already and later requests may open a new session again.
    bool endTransaction();

    QTcpSocket* m_socket = nullptr;
    std::unique_ptr<Wire::FrameReader> m_reader;
    QHash<qint64, Pending*> m_pending;
    QHash<QString, KnownFields> m_knownFields; // of this session
    qint64 m_nextId = 1;
    QElapsedTimer m_heard; // since the last request went or the last bytes of an answer came
    bool m_open = false;
    bool m_inTransaction = false; // begun and not yet committed or rolled back
    // The transaction's requests not sent yet (its begin first until that is sent): they go ahead of the
    // next request as one batch.
    QList<Wire::Request> m_held;
    qsizetype m_heldReads = 0; // the fetches among them, whose rows the batch's answer carries
    bool m_batchReads = false; // the server reads inside a batch
    QString m_lostMessage; // set once the connection broke or closed inside a transaction; cleared by Open
    bool m_lostInTransaction = false; // it broke while a transaction was open: that transaction fails
    QString m_serverVersion;
    bool m_writersTakeTurns = false; // as the hello's answer said
};

} // namespace Platform
