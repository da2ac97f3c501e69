#pragma once
// The messages of the wire protocol and their CBOR form, one codec for the client and the server.
// Keys and values are the protocol's public ones: "op", "id", "provider", "sql", "params", ...

#include "platform/dataset/datapacket.h"
#include "platform/remote/cboroutput.h"
#include "platform/remote/wireframe.h"

#include <QByteArrayView>
#include <QCborMap>
#include <QCborValue>
#include <optional>

namespace Platform::Wire {

// How many values (placeholder values, parameters, field definitions, changes and their values, a batch's
// requests) one request may hold in all: as the frame's size bounds its bytes, this bounds what its bytes
// expand to in memory (a byte of CBOR null is a value of tens of bytes). A request beyond it is refused
// before any of its values is built (requestvalues.h).
constexpr qint64 kMaxRequestValues = 1000000;

// The CBOR tag of an EarlierValue, over [read, column]: only in the requests of a batch.
constexpr quint64 kEarlierValueTag = 40100;

enum class Op { Hello, Fetch, Apply, Execute, Begin, Commit, Rollback, Batch };

QString opName(Op op);
std::optional<Op> opFromName(const QString& name);

struct Request {
    qint64 id = 0;
    Op op = Op::Hello;
    // hello
    QString server;
    QString guid;
    QString secret;
    // fetch, apply, execute
    QString provider;
    std::optional<QString> sql;
    QList<Param> params; // unnamed: placeholder values; named: a procedure's parameter list
    // fetch: the number of the field definitions that the client holds from an earlier answer; 0: none
    qint64 knownFieldsId = 0;
    // fetch inside a batch: the error when it finds no row or its first value is null ("": none)
    QString missing;
    // apply
    int maxErrors = -1;
    QList<FieldDef> fields;
    QList<Change> changes;
    // batch: requests that need no answer, run in order, all or nothing (isBatchable)
    QList<Request> requests;
};

// What a batch may hold: fetch (its first row kept for the batch's later requests), execute and apply, a
// begin first and a commit last.
bool isBatchable(const QList<Request>& requests);

struct Response {
    qint64 id = 0;
    bool ok = true;
    QString error;
    // hello
    QString server;
    QString version;
    // Whether the data server's database lets one transaction write at a time (SQLite): the rows a save
    // takes are held by the whole save anyway, so it draws its numbers first.
    bool writersTakeTurns = false;
    // fetch: the rows come from packet.rows, or, when set, from encodedRows, the CBOR array of rows
    // that RowEncoder wrote while the query was read
    DataPacket packet;
    QByteArray encodedRows;
    // The number that names the fetch's field definitions in the session (0: none), and whether they were
    // left out because the request said the client holds them.
    qint64 fieldsId = 0;
    bool fieldsLeftOut = false;
    // apply
    QList<ApplyFailure> failed;
    // execute
    ExecuteResult result;
    // batch: the first row of each fetch it held, in order (empty: none found)
    QList<QVariantList> reads;

    static Response failure(qint64 id, const QString& message);
};

// Plain values: null, bool, integer, float, text, bytes; a date and time travels as text.
QCborValue encodeValue(const QVariant& value);
QVariant decodeValue(const QCborValue& value);

// A request's body as it goes on the wire, written straight into its bytes (a bill's batch carries
// hundreds of values); encodeRequest is the same as a map, for tests and tools.
QByteArray encodeRequestBody(const Request& request);
QCborMap encodeRequest(const Request& request);
// Reads the body of one request frame with the bounded reader: every known key must have the protocol's
// type, unknown keys are passed over, and a request of more than valueLimit values is refused. Throws
// DataError naming what is wrong; *id receives the request's id as soon as it is read, so that a refusal
// can carry it.
Request decodeRequest(QByteArrayView body, qint64* id = nullptr, qint64 valueLimit = kMaxRequestValues);
Request decodeRequest(const QCborMap& map);
// True when the body is one whole CBOR map, whatever it holds.
bool isCborMap(QByteArrayView body);

// Writes a fetch's rows straight into their wire form while the query is read, so that a large
// result is not held as values first.
class RowEncoder {
public:
    RowEncoder();
    // Throws DataError (answerTooLargeMessage) once the rows fill a frame: no client would take them.
    void startRow(qsizetype columns) {
        if (m_writer.size() > kMaxFrameSize)
            tooLarge();
        m_writer.startArray(quint64(columns));
    }
    void add(const QVariant& value);
    // Values already in their wire form, for readers that take them from the database directly.
    CborOutput& out() { return m_writer; }
    QByteArray finish(); // the CBOR array of all rows
private:
    [[noreturn]] static void tooLarge();
    CborOutput m_writer;
};

// The refusal of an answer larger than a frame may be (the clients refuse such frames): it names the limit.
QString answerTooLargeMessage();

// The first row of the CBOR array of rows that RowEncoder wrote, empty when there is none.
QVariantList firstEncodedRow(const QByteArray& encodedRows);

// Answers carry the rows of a fetch, so they are written and read as a stream, without building a
// CBOR tree. The answer carries the keys of the request's operation.
QByteArray encodeResponse(const Response& response, Op op);
// Throws DataError when the bytes are not an answer.
Response decodeResponse(const QByteArray& body);

} // namespace Platform::Wire
