// The wire codec: every message kind survives encoding and decoding, values keep their kind, and the
// framing copes with any split of the byte stream and refuses broken input.

#include "platform/dataset/dataerror.h"
#include "platform/dataset/earliervalue.h"
#include "platform/remote/cborinput.h"
#include "platform/remote/cboroutput.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"
#include "tests/runner/testentry.h"

#include <QCborArray>
#include <QDateTime>
#include <QTest>
#include <cstring>

using namespace Platform;
using namespace Platform::Wire;

// These declarations let the custom request, response, operation and field-type values travel in
// QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Platform::Wire::Request)
Q_DECLARE_METATYPE(Platform::Wire::Response)
Q_DECLARE_METATYPE(Platform::Wire::Op)
Q_DECLARE_METATYPE(Platform::FieldType)

namespace {

// Values match only when each pair agrees on null-ness, on metatype and on value. A qint64 that
// came back as a double, or as text, therefore fails even where QVariant's own comparison might
// convert and call them equal.
bool sameValues(const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].isNull() != b[i].isNull() || a[i].typeId() != b[i].typeId() || a[i] != b[i])
            return false;
    return true;
}

// Compares name, type and value. Each value is wrapped in a one-element list so the same
// kind-preserving check as sameValues applies.
bool sameParams(const QList<Param>& a, const QList<Param>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type || !sameValues({a[i].value}, {b[i].value}))
            return false;
    return true;
}

// Field definitions match on name, type and size in order; a list of a different length fails at
// once.
bool sameFields(const QList<FieldDef>& a, const QList<FieldDef>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].size != b[i].size)
            return false;
    return true;
}

// One value of each kind the wire must keep apart: null, bool, 64-bit integer, double, non-ASCII
// text with a quote, and bytes. The explicit length 3 keeps the leading zero byte inside the
// QByteArray.
const QVariantList kRow{
    QVariant(), true, qint64(-7), 12.5, QStringLiteral("名称 'x'"), QByteArray("\x00\xff\x10", 3)};

// A batch of executes, one a name, each a parameter of that name and value; the names written whole or
// in two chunks, and their type as typeName.
QByteArray batchOfNames(const QStringList& names, const QString& typeName, bool inChunks) {
    // The output is written by hand, head by head, so the test controls details an encoder would
    // choose itself, such as text in chunks.
    CborOutput w;
    // The top map has three pairs: op, id and requests.
    w.startMap(3);
    w.latin1("op");
    w.latin1("batch");
    w.latin1("id");
    w.integer(1);
    w.latin1("requests");
    // The array's length is written up front, so no end marker follows; likewise for the definite
    // maps below.
    w.startArray(quint64(names.size()));
    for (const QString& name : names) {
        // Each element is an execute map of three pairs: op, provider and a one-element params
        // array.
        w.startMap(3);
        w.latin1("op");
        w.latin1("execute");
        w.latin1("provider");
        w.latin1("DataSetProvider33");
        w.latin1("params");
        w.startArray(1);
        // The parameter map has three pairs: name, type and value. The value repeats the name, so
        // the test can check that both arrive intact.
        w.startMap(3);
        w.latin1("name");
        if (inChunks) {
            // 0x7f is the CBOR head of a text of indefinite length; the two definite texts are its
            // chunks and end() closes it. For "@minchen" the chunks are "@" and "minchen".
            w.raw(QByteArray(1, char(0x7f))); // a text in chunks
            w.text(name.left(1));
            w.text(name.mid(1));
            w.end();
        } else {
            w.text(name);
        }
        w.latin1("type");
        w.text(typeName);
        w.latin1("value");
        w.text(name);
    }
    return w.take();
}

// Four definitions with non-ASCII names; only the text field carries a size (30), the others 0.
QList<FieldDef> sampleFields() {
    return {{QStringLiteral("名称"), FieldType::Text, 30},
            {QStringLiteral("F1"), FieldType::Money, 0},
            {QStringLiteral("选中"), FieldType::Bool, 0},
            {QStringLiteral("图片"), FieldType::Blob, 0}};
}

} // namespace

// Round trips and refusals at the message level, for requests and responses encoded to CBOR and
// decoded back.
class WireMessages : public QObject {
    Q_OBJECT
private slots:
    // Each row is one request, meant to cover the keys each operation uses.
    void requestRoundTrip_data() {
        QTest::addColumn<Request>("request");
        Request hello;
        hello.id = 1;
        hello.op = Op::Hello;
        hello.server = QStringLiteral("Sedran.comtest");
        hello.guid = QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");
        hello.secret = QStringLiteral("s3");
        QTest::newRow("hello") << hello;

        Request fetch;
        fetch.id = 2;
        fetch.op = Op::Fetch;
        fetch.provider = QStringLiteral("DataSetProvider30");
        fetch.sql = QStringLiteral("select * from dianwei where 名称 = ?");
        // Every kRow value becomes an unnamed positional parameter whose type follows its
        // metatype. For example, qint64(-7) becomes Int, and both the null and the string fall
        // through to Text.
        for (const QVariant& v : kRow)
            fetch.params.append(Param{QString(),
                                      v.typeId() == QMetaType::Bool         ? FieldType::Bool
                                      : v.typeId() == QMetaType::LongLong   ? FieldType::Int
                                      : v.typeId() == QMetaType::Double     ? FieldType::Float
                                      : v.typeId() == QMetaType::QByteArray ? FieldType::Blob
                                                                            : FieldType::Text,
                                      v, ParamDirection::Input});
        QTest::newRow("fetch with placeholder values") << fetch;

        // Without sql, this row checks that an absent text stays absent rather than coming back
        // empty.
        Request fetchLast;
        fetchLast.id = 3;
        fetchLast.op = Op::Fetch;
        fetchLast.provider = QStringLiteral("DataSetProvider5");
        QTest::newRow("fetch without text") << fetchLast;

        // A copy of the placeholder fetch that also names field definitions, by id 42, which the
        // client already holds.
        Request fetchKnown = fetch;
        fetchKnown.knownFieldsId = 42;
        QTest::newRow("fetch naming the field definitions held") << fetchKnown;

        Request proc;
        proc.id = 4;
        proc.op = Op::Execute;
        proc.provider = QStringLiteral("DataSetProvider33");
        // The return-value parameter has a null value, and the text value keeps its trailing
        // spaces, which must not be trimmed on the way.
        proc.params = {
            {QStringLiteral("@RETURN_VALUE"), FieldType::Int, QVariant(), ParamDirection::ReturnValue},
            {QStringLiteral("@minchen"), FieldType::Text, QStringLiteral("可乐   "), ParamDirection::Input},
            {QStringLiteral("@dianjie"), FieldType::Float, 2.5, ParamDirection::Input}};
        QTest::newRow("execute a procedure") << proc;

        Request apply;
        apply.id = 5;
        apply.op = Op::Apply;
        apply.provider = QStringLiteral("DataSetProvider5");
        apply.sql = QStringLiteral("select * from kuchun where 名称 = '******'");
        // A negative maxErrors must come back unchanged.
        apply.maxErrors = -1;
        apply.fields = sampleFields();
        // An insert carries only new values and a delete only old ones. The modify's new row keeps
        // kRow's kinds but uses empty text and bytes, which must not turn into nulls.
        apply.changes = {
            {ChangeKind::Insert, {}, kRow},
            {ChangeKind::Modify, kRow, {QVariant(), false, qint64(1), 0.5, QString(), QByteArray()}},
            {ChangeKind::Delete, kRow, {}}};
        QTest::newRow("apply") << apply;

        // The transaction operations carry nothing but id and op; each row is named by opName.
        for (Op op : {Op::Begin, Op::Commit, Op::Rollback}) {
            Request r;
            r.id = 6;
            r.op = op;
            QTest::newRow(qPrintable(opName(op))) << r;
        }
    }
    // Goes all the way through bytes: the map from encodeRequest is serialized, parsed back with
    // QCborValue and only then decoded.
    void requestRoundTrip() {
        QFETCH(Request, request);
        const QByteArray bytes = QCborValue(encodeRequest(request)).toCbor();
        const Request back = decodeRequest(QCborValue::fromCbor(bytes).toMap());
        QCOMPARE(back.id, request.id);
        QCOMPARE(back.op, request.op);
        QCOMPARE(back.server, request.server);
        QCOMPARE(back.guid, request.guid);
        QCOMPARE(back.secret, request.secret);
        QCOMPARE(back.provider, request.provider);
        // For apply the decoded sql is expected to be present even where the request had none. For
        // other operations presence must match, so the sql-less fetch must stay without it.
        QCOMPARE(back.sql.has_value(), request.sql.has_value() || request.op == Op::Apply);
        QCOMPARE(back.sql.value_or(QString()), request.sql.value_or(QString()));
        QVERIFY(sameParams(back.params, request.params));
        QCOMPARE(back.maxErrors, request.maxErrors);
        QCOMPARE(back.knownFieldsId, request.knownFieldsId);
        QVERIFY(sameFields(back.fields, request.fields));
        QCOMPARE(back.changes.size(), request.changes.size());
        for (qsizetype i = 0; i < back.changes.size(); ++i) {
            QCOMPARE(back.changes[i].kind, request.changes[i].kind);
            QVERIFY(sameValues(back.changes[i].oldValues, request.changes[i].oldValues));
            QVERIFY(sameValues(back.changes[i].newValues, request.changes[i].newValues));
        }
    }

    // A batch's requests come back in order with their own keys; their ids are the batch's business.
    void batchRoundTrip() {
        // Batch elements here set no id, except the apply, whose id 77 is expected to be dropped.
        Request begin;
        begin.op = Op::Begin;
        Request proc;
        proc.op = Op::Execute;
        proc.provider = QStringLiteral("DataSetProvider33");
        proc.sql = QStringLiteral("Fact_ku");
        proc.params = {
            {QStringLiteral("@minchen"), FieldType::Text, QStringLiteral("可乐"), ParamDirection::Input}};
        Request rows;
        rows.op = Op::Apply;
        // This id must not reach the wire; the check after encoding shows the element map holds no
        // id key.
        rows.id = 77;
        rows.provider = QStringLiteral("DataSetProvider17");
        rows.sql = QStringLiteral("select * from shanchaxin");
        rows.maxErrors = 0;
        rows.fields = sampleFields();
        rows.changes = {{ChangeKind::Insert, {}, kRow}};
        // A read whose first row the requests after it take values from.
        Request read;
        read.op = Op::Fetch;
        read.provider = QStringLiteral("DataSetProvider20");
        read.sql = QStringLiteral("select 销售计数 from baobiao");
        // The message for a read that finds no row must travel with the fetch inside the batch.
        read.missing = QStringLiteral("单据计数器 baobiao 没有记录");
        // A second insert takes one value from an earlier read by read index and column; the
        // second number is the column, as the refused one-number form below shows. Here the marker
        // only has to survive encoding as a value of its own.
        rows.changes.append({ChangeKind::Insert, {}, {earlierValue(0, 1), QStringLiteral("可乐")}});
        // A copy of the procedure call whose only parameter comes from read 0, column 0.
        Request taking = proc;
        taking.params = {
            {QStringLiteral("@danhao"), FieldType::Text, earlierValue(0, 0), ParamDirection::Input}};
        Request commit;
        commit.op = Op::Commit;
        Request batch;
        batch.id = 9;
        batch.op = Op::Batch;
        batch.requests = {begin, proc, rows, read, taking, commit};

        // The map is inspected before being turned to bytes, to see what the encoder left out of
        // the elements.
        const QCborMap map = encodeRequest(batch);
        QVERIFY(
            !map.value(QStringLiteral("requests")).toArray().at(2).toMap().contains(QStringLiteral("id")));
        // This overload of decodeRequest takes the raw bytes.
        const Request back = decodeRequest(QCborValue(map).toCbor());
        QCOMPARE(back.id, 9);
        QCOMPARE(back.op, Op::Batch);
        QCOMPARE(back.requests.size(), 6);
        QCOMPARE(back.requests[0].op, Op::Begin);
        QCOMPARE(back.requests[1].op, Op::Execute);
        QCOMPARE(back.requests[1].sql, proc.sql);
        QVERIFY(sameParams(back.requests[1].params, proc.params));
        QCOMPARE(back.requests[2].op, Op::Apply);
        QCOMPARE(back.requests[2].provider, rows.provider);
        QCOMPARE(back.requests[2].maxErrors, 0);
        QVERIFY(sameFields(back.requests[2].fields, rows.fields));
        // QList::value returns an empty default when an index is out of range, so a lost change
        // fails the comparison instead of crashing.
        QVERIFY(sameValues(back.requests[2].changes.value(0).newValues, kRow));
        QCOMPARE(back.requests[2].changes.value(1).newValues.value(0), earlierValue(0, 1));
        QCOMPARE(back.requests[3].op, Op::Fetch);
        QCOMPARE(back.requests[3].missing, read.missing);
        QCOMPARE(back.requests[4].params.value(0).value, earlierValue(0, 0));
        QCOMPARE(back.requests[5].op, Op::Commit);
    }

    // The names that recur in a batch's requests are read once: each request still gets the name its own
    // bytes hold, also when they come in chunks, and when more of them than are read once.
    void recurringNamesKeepTheirOwnBytes_data() {
        // Each row gives the parameter names of one batch, the type text written on the wire and
        // the type expected back.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<bool>("inChunks");
        QStringList recurring;
        // Forty names alternating with "@minchen": i = 5 gives "@xiaojie2", so the same five names
        // recur eight times each.
        for (int i = 0; i < 20; ++i)
            recurring << QStringLiteral("@xiaojie%1").arg(i % 4 + 1) << QStringLiteral("@minchen");
        QStringList distinct;
        // 400 different names, "@p000" to "@p399", zero-padded to three digits.
        for (int i = 0; i < 400; ++i)
            distinct << QStringLiteral("@p%1").arg(i, 3, 10, QLatin1Char('0'));
        // The type texts differ in case ("money", "INT", "Bool", "datetime") and are expected to
        // map to their types. The non-ASCII "日期" is expected to fall back to Text.
        QTest::newRow("recurring") << recurring << QStringLiteral("money") << FieldType::Money << false;
        QTest::newRow("recurring, in chunks") << recurring << QStringLiteral("INT") << FieldType::Int << true;
        QTest::newRow("distinct, in chunks") << distinct << QStringLiteral("Bool") << FieldType::Bool << true;
        QTest::newRow("more than are read once")
            << distinct << QStringLiteral("datetime") << FieldType::DateTime << false;
        QTest::newRow("unknown type, not ASCII")
            << recurring << QStringLiteral("日期") << FieldType::Text << false;
    }
    void recurringNamesKeepTheirOwnBytes() {
        QFETCH(QStringList, names);
        QFETCH(QString, typeName);
        QFETCH(FieldType, type);
        QFETCH(bool, inChunks);
        // batchOfNames builds raw bytes, so the decoder reads exactly those heads, chunks
        // included.
        const Request back = decodeRequest(batchOfNames(names, typeName, inChunks));
        QCOMPARE(back.requests.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            // value(0) yields an empty Param if the parameter is missing, so the name check then
            // fails cleanly.
            const Param& p = back.requests[i].params.value(0);
            QCOMPARE(p.name, names[i]);
            QCOMPARE(p.value.toString(), names[i]);
            QCOMPARE(p.type, type);
            QCOMPARE(back.requests[i].provider, QStringLiteral("DataSetProvider33"));
        }
    }

    // Nothing read once outlives its message: a body read again after its bytes changed in place gives
    // the new names.
    void aBodyReadAgainGivesItsNewNames() {
        // The first decode has to succeed on the original bytes before they are changed.
        QByteArray body = batchOfNames({QStringLiteral("@pianhao"), QStringLiteral("@minchen")},
                                       QStringLiteral("text"), false);
        QCOMPARE(decodeRequest(body).requests[0].params.value(0).name, QStringLiteral("@pianhao"));
        // indexOf finds the first occurrence, which is the first request's name key, because its
        // name precedes its value.
        const qsizetype at = body.indexOf("@pianhao");
        // Both names are eight bytes long, so overwriting in place keeps the CBOR text head's
        // length correct.
        std::memcpy(body.data() + at, "@dianwei", 8);
        // Decoding the changed buffer again must show the new name in the first request.
        QCOMPARE(decodeRequest(body).requests[0].params.value(0).name, QStringLiteral("@dianwei"));
    }

    // Each row pairs a response with the operation it answers, because encodeResponse needs that
    // operation.
    void responseRoundTrip_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Response>("response");
        Response hello;
        hello.id = 1;
        hello.server = QStringLiteral("Sedran.comtest");
        hello.version = QStringLiteral("1.0");
        QTest::newRow("hello") << Op::Hello << hello;
        // The same hello, but with writersTakeTurns set, so the flag is checked in both states.
        Response oneWriter = hello;
        oneWriter.writersTakeTurns = true;
        QTest::newRow("hello of a server whose writers take turns") << Op::Hello << oneWriter;
        Response fetch;
        fetch.id = 2;
        fetch.packet.fields = sampleFields();
        fetch.packet.rows = {kRow, kRow};
        QTest::newRow("fetch") << Op::Fetch << fetch;
        Response numbered = fetch;
        numbered.fieldsId = 7;
        QTest::newRow("fetch with numbered field definitions") << Op::Fetch << numbered;
        // Keeps fieldsId 7 but drops the definitions and marks them left out; the rows must still
        // decode.
        Response leftOut = numbered;
        leftOut.packet.fields.clear();
        leftOut.fieldsLeftOut = true;
        QTest::newRow("fetch leaving the definitions out") << Op::Fetch << leftOut;
        Response apply;
        apply.id = 3;
        // One failed change, at index 1, with its server message.
        apply.failed = {{1, QStringLiteral("Record not found or changed by another user")}};
        QTest::newRow("apply") << Op::Apply << apply;
        Response execute;
        execute.id = 4;
        execute.result.rowsAffected = 3;
        execute.result.params = {
            {QStringLiteral("@RETURN_VALUE"), FieldType::Int, qint64(0), ParamDirection::Output}};
        QTest::newRow("execute") << Op::Execute << execute;
        Response commit;
        commit.id = 5;
        QTest::newRow("commit") << Op::Commit << commit;
        Response batch;
        batch.id = 8;
        // The rows a batch's reads returned: one with a text and an integer, then an empty one.
        batch.reads = {{QStringLiteral("20240507XS00012"), qint64(3)}, {}};
        QTest::newRow("batch with the rows it read") << Op::Batch << batch;
        // Response::failure builds the error form with id 6 and the message.
        QTest::newRow("error") << Op::Fetch << Response::failure(6, QStringLiteral("no such table: kuchunx"));
    }
    void responseRoundTrip() {
        QFETCH(Op, op);
        QFETCH(Response, response);
        // encodeResponse returns bytes that decodeResponse reads back, so this is a full trip
        // through CBOR.
        const Response back = decodeResponse(encodeResponse(response, op));
        QCOMPARE(back.id, response.id);
        QCOMPARE(back.ok, response.ok);
        QCOMPARE(back.error, response.error);
        QCOMPARE(back.server, response.server);
        QCOMPARE(back.version, response.version);
        QCOMPARE(back.writersTakeTurns, response.writersTakeTurns);
        QVERIFY(sameFields(back.packet.fields, response.packet.fields));
        QCOMPARE(back.fieldsId, response.fieldsId);
        QCOMPARE(back.fieldsLeftOut, response.fieldsLeftOut);
        QCOMPARE(back.packet.rows.size(), response.packet.rows.size());
        for (qsizetype i = 0; i < back.packet.rows.size(); ++i)
            QVERIFY(sameValues(back.packet.rows[i], response.packet.rows[i]));
        QCOMPARE(back.failed.size(), response.failed.size());
        for (qsizetype i = 0; i < back.failed.size(); ++i) {
            QCOMPARE(back.failed[i].index, response.failed[i].index);
            QCOMPARE(back.failed[i].message, response.failed[i].message);
        }
        QCOMPARE(back.result.rowsAffected, response.result.rowsAffected);
        QVERIFY(sameParams(back.result.params, response.result.params));
        QCOMPARE(back.reads.size(), response.reads.size());
        for (qsizetype i = 0; i < back.reads.size(); ++i)
            QVERIFY(sameValues(back.reads[i], response.reads[i]));
    }

    // The documented key names, as another program reading the protocol sees them.
    void fetchAnswerUsesDocumentedKeys() {
        Response r;
        r.id = 9;
        r.packet.fields = {{QStringLiteral("金额"), FieldType::Money, 0}};
        r.packet.rows = {{12.5}};
        const QCborMap m = QCborValue::fromCbor(encodeResponse(r, Op::Fetch)).toMap();
        QCOMPARE(m.value(QStringLiteral("id")).toInteger(), 9);
        QCOMPARE(m.value(QStringLiteral("ok")).toBool(), true);
        const QCborMap field = m.value(QStringLiteral("fields")).toArray().at(0).toMap();
        QCOMPARE(field.value(QStringLiteral("type")).toString(), QStringLiteral("money"));
        QCOMPARE(m.value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).toDouble(), 12.5);
        // With no fieldsId set, the key must be absent rather than written as a default.
        QVERIFY(!m.contains(QStringLiteral("fieldsId")));

        r.fieldsId = 3;
        const QCborMap numbered = QCborValue::fromCbor(encodeResponse(r, Op::Fetch)).toMap();
        QCOMPARE(numbered.value(QStringLiteral("fieldsId")).toInteger(), 3);
        // Numbered definitions are still sent in full alongside their id.
        QVERIFY(numbered.contains(QStringLiteral("fields")));
        r.fieldsLeftOut = true;
        const QCborMap leftOut = QCborValue::fromCbor(encodeResponse(r, Op::Fetch)).toMap();
        QCOMPARE(leftOut.value(QStringLiteral("fieldsId")).toInteger(), 3);
        // When marked left out, the definitions disappear but the id and the single row stay.
        QVERIFY(!leftOut.contains(QStringLiteral("fields")));
        QCOMPARE(leftOut.value(QStringLiteral("rows")).toArray().size(), 1);
        Request fetch;
        fetch.op = Op::Fetch;
        fetch.provider = QStringLiteral("p");
        fetch.knownFieldsId = 3;
        // A request names the definitions it holds under knownFieldsId.
        QCOMPARE(encodeRequest(fetch).value(QStringLiteral("knownFieldsId")).toInteger(), 3);
    }

    // Rows written while a query is read arrive as if they had been held as values.
    void encodedRowsReadLikeHeldRows() {
        Response held;
        held.packet.fields = sampleFields();
        held.packet.rows = {kRow, kRow};
        // The encoder is fed row by row: startRow gives the value count, add writes each value,
        // and finish returns the encoded bytes.
        RowEncoder encoder;
        for (const QVariantList& row : held.packet.rows) {
            encoder.startRow(row.size());
            for (const QVariant& v : row)
                encoder.add(v);
        }
        Response streamed;
        streamed.packet.fields = held.packet.fields;
        streamed.encodedRows = encoder.finish();
        // The held rows and the encoded rows go through the same encode and decode, and the two
        // results must agree value by value.
        const Response a = decodeResponse(encodeResponse(held, Op::Fetch));
        const Response b = decodeResponse(encodeResponse(streamed, Op::Fetch));
        QVERIFY(b.ok);
        QCOMPARE(b.packet.rows.size(), 2);
        for (qsizetype i = 0; i < 2; ++i)
            QVERIFY(sameValues(a.packet.rows[i], b.packet.rows[i]));
        QVERIFY(sameFields(b.packet.fields, held.packet.fields));
    }

    void dateTimeTravelsAsText() {
        const QCborValue v = encodeValue(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
        // Date and time travel as text in the form "yyyy-MM-dd HH:mm:ss", with a space and no
        // zone.
        QCOMPARE(v.toString(), QStringLiteral("2024-03-05 07:08:09"));
    }

    void malformedRequestsAreRefused_data() {
        QTest::addColumn<QCborMap>("map");
        // Each map must make decodeRequest throw DataError: no op, an unknown op, a fetch without
        // provider, or an unknown change kind.
        QTest::newRow("no op") << QCborMap{{QStringLiteral("id"), 1}};
        QTest::newRow("unknown op") << QCborMap{{QStringLiteral("op"), QStringLiteral("drop")}};
        QTest::newRow("fetch without provider") << QCborMap{{QStringLiteral("op"), QStringLiteral("fetch")}};
        QTest::newRow("unknown change kind")
            << QCborMap{{QStringLiteral("op"), QStringLiteral("apply")},
                        {QStringLiteral("provider"), QStringLiteral("DataSetProvider5")},
                        {QStringLiteral("changes"),
                         QCborArray{QCborMap{{QStringLiteral("kind"), QStringLiteral("merge")}}}}};
        // A value read earlier in the transaction is only known inside a batch.
        QTest::newRow("an earlier value outside a batch")
            << QCborMap{{QStringLiteral("op"), QStringLiteral("execute")},
                        {QStringLiteral("provider"), QStringLiteral("DataSetProvider5")},
                        {QStringLiteral("params"), QCborArray{encodeValue(earlierValue(0, 0))}}};
    }
    void malformedRequestsAreRefused() {
        QFETCH(QCborMap, map);
        // The macro passes only if DataError, or a type derived from it, is thrown.
        QVERIFY_THROWS_EXCEPTION(DataError, decodeRequest(map));
    }

    // Only requests that need no answer may ride in a batch, a begin first and a commit last; an element
    // at fault refuses the whole batch, under the batch's id and not the element's.
    void malformedBatchesAreRefused_data() {
        QTest::addColumn<QCborArray>("requests");
        QTest::addColumn<QString>("error");
        // Every element gets its own id, 5, so the test can show that the refusal reports the
        // batch's id, 31, instead.
        const auto op = [](const char* name) {
            return QCborMap{{QStringLiteral("op"), QString::fromLatin1(name)},
                            {QStringLiteral("provider"), QStringLiteral("DataSetProvider30")},
                            {QStringLiteral("id"), 5}};
        };
        // One shared message covers every fault of membership or order in the list.
        const QString order = QStringLiteral("请求格式错误: \"requests\" 应为 fetch、execute 或 apply 请求, "
                                             "begin 只能在最前, commit 只能在最后");
        // Even an empty list of requests is refused.
        QTest::newRow("empty") << QCborArray{} << order;
        QTest::newRow("a hello") << QCborArray{op("hello")} << order;
        // A rollback is refused anywhere in a batch, here after an execute.
        QTest::newRow("a rollback") << QCborArray{op("execute"), op("rollback")} << order;
        QTest::newRow("a batch in a batch")
            << QCborArray{QCborMap{{QStringLiteral("op"), QStringLiteral("batch")},
                                   {QStringLiteral("requests"), QCborArray{op("execute")}}}}
            << order;
        QTest::newRow("begin not first") << QCborArray{op("execute"), op("begin")} << order;
        QTest::newRow("commit not last") << QCborArray{op("commit"), op("execute")} << order;
        // A non-map element gets a message of its own, as do the element faults below.
        QTest::newRow("element no map")
            << QCborArray{op("execute"), 3} << QStringLiteral("请求格式错误: \"requests\" 的元素应为映射");
        QTest::newRow("element without provider")
            << QCborArray{QCborMap{{QStringLiteral("op"), QStringLiteral("execute")}}}
            << QStringLiteral("请求格式错误: 缺少 provider");
        QTest::newRow("element with a bad key")
            << QCborArray{QCborMap{{QStringLiteral("op"), QStringLiteral("execute")},
                                   {QStringLiteral("provider"), 1}}}
            << QStringLiteral("请求格式错误: \"provider\" 应为文本");
        const auto withValue = [&](const QCborValue& value) {
            QCborMap execute = op("execute");
            execute.insert(QStringLiteral("params"), QCborArray{value});
            return QCborArray{execute};
        };
        const QString badParams = QStringLiteral("请求格式错误: \"params\" 的内容格式错误");
        // A tagged two-number array under the neighbouring tag number is not taken as an earlier
        // value, and the params are refused.
        QTest::newRow("an earlier value of another tag")
            << withValue(QCborValue(QCborTag(kEarlierValueTag + 1), QCborArray{0, 0})) << badParams;
        // An earlier value needs both numbers; with one it is refused.
        QTest::newRow("an earlier value without its column")
            << withValue(QCborValue(QCborTag(kEarlierValueTag), QCborArray{0})) << badParams;
        // A negative read index is refused.
        QTest::newRow("an earlier value of a negative read")
            << withValue(QCborValue(QCborTag(kEarlierValueTag), QCborArray{-1, 0})) << badParams;
    }
    void malformedBatchesAreRefused() {
        QFETCH(QCborArray, requests);
        QFETCH(QString, error);
        const QCborMap batch{{QStringLiteral("op"), QStringLiteral("batch")},
                             {QStringLiteral("requests"), requests},
                             {QStringLiteral("id"), 31}};
        // The id starts at 0, so finding 31 afterwards proves decodeRequest stored the batch's id
        // before it threw.
        qint64 id = 0;
        try {
            decodeRequest(QCborValue(batch).toCbor(), &id);
            QFAIL("the batch was accepted");
        } catch (const DataError& e) {
            QCOMPARE(e.message(), error);
        }
        QCOMPARE(id, 31);
    }

    // A request nested deeper than the reader reads is refused with its id, wherever the nesting and the
    // id stand: under a key of the protocol or one it does not know, before or after the id.
    void deepNestingIsRefusedWithItsId_data() {
        QTest::addColumn<QByteArray>("body");
        // kMaxDepth + 1 bytes of 0x81, each the head of a one-element array, end in 0x00, the
        // integer 0. That nests arrays one level deeper than the reader allows.
        const QByteArray deep = QByteArray(CborInput::kMaxDepth + 1, char(0x81)) + QByteArray(1, 0);
        const auto key = [](const char* name) { return QCborValue(QString::fromLatin1(name)).toCbor(); };
        // Two pairs: op "fetch" and provider.
        const QByteArray op = key("op") + key("fetch") + key("provider") + key("DataSetProvider5");
        const QByteArray id = key("id") + QCborValue(77).toCbor();
        // 0xa4 heads a map of four pairs: op, provider, the unknown key x holding the deep value,
        // and id. The next row moves the id in front of the deep value.
        QTest::newRow("unknown key, id after") << QByteArray("\xa4") + op + key("x") + deep + id;
        QTest::newRow("unknown key, id before") << QByteArray("\xa4") + id + key("x") + deep + op;
        QTest::newRow("in params") << QByteArray("\xa4") + op + key("params") + deep + id;
        // 0xa3 heads three pairs: op, requests and id. requests is a one-element array (0x81)
        // holding a one-pair map (0xa1) whose value is 200 indefinite arrays (0x9f), each nested
        // in the one before and all closed by 200 break bytes (0xff); the id follows only after
        // them.
        QTest::newRow("indefinite, in a batch")
            << QByteArray("\xa3") + key("op") + key("batch") + key("requests") + QByteArray("\x81\xa1") +
                   key("y") + QByteArray(200, char(0x9f)) + QByteArray(200, char(0xff)) + id;
    }
    void deepNestingIsRefusedWithItsId() {
        QFETCH(QByteArray, body);
        // Checks first that isCborMap accepts each body, so the refusal below comes from the
        // depth.
        QVERIFY(isCborMap(body));
        qint64 id = 0;
        try {
            decodeRequest(body, &id);
            QFAIL("the request was accepted");
        } catch (const DataError& e) {
            QCOMPARE(e.message(), QStringLiteral("请求格式错误: 嵌套超过 64 层"));
        }
        QCOMPARE(id, 77);
    }

    // What a request's bytes expand to is bounded as its bytes are: a request of more values than
    // kMaxRequestValues (or a lower limit), in one list or in all, is refused with its id wherever the id
    // stands; one of as many is read. Every kind of value counts: a batch's requests, their parameters
    // named or not, field definitions, changes and their old and new values.
    void valuesPerRequestAreBounded_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("accepted");
        const auto key = [](const char* name) { return QCborValue(QString::fromLatin1(name)).toCbor(); };
        // A definite array head for count, followed by count 0xf6 bytes, each a CBOR null.
        const auto nulls = [](qint64 count) {
            CborOutput w;
            w.startArray(quint64(count));
            return w.take() + QByteArray(count, char(0xf6));
        };
        const QByteArray execute = key("op") + key("execute") + key("provider") + key("DataSetProvider5");
        const QByteArray id = key("id") + QCborValue(78).toCbor();
        // Exactly kMaxRequestValues unnamed parameters must be read; the id comes last.
        QTest::newRow("as many as allowed")
            << QByteArray("\xa4") + execute + key("params") + nulls(kMaxRequestValues) + id
            << kMaxRequestValues << true;
        // One value over the limit, with the id first this time.
        QTest::newRow("one more") << QByteArray("\xa4") + id + execute + key("params") +
                                         nulls(kMaxRequestValues + 1)
                                  << kMaxRequestValues << false;
        // A count this large must be refused; the case shows that the bound covers what a body
        // claims to hold.
        QTest::newRow("thirty million nulls")
            << QByteArray("\xa4") + execute + key("params") + nulls(30000000) + id << kMaxRequestValues
            << false;
        // Half in a change's old values, half and one in its new ones.
        CborOutput change;
        // One modify change whose map has three pairs: kind, old and new.
        change.startArray(1);
        change.startMap(3);
        change.latin1("kind");
        change.latin1("modify");
        const qint64 half = kMaxRequestValues / 2;
        change.latin1("old");
        // Neither list is over the limit alone. Counting the change as well, the total exceeds it
        // whether kMaxRequestValues is even (K + 2) or odd (K + 1).
        QByteArray changes = change.take() + nulls(half) + key("new") + nulls(half + 1);
        // 0xa4 heads four pairs: op, provider, id and changes.
        QTest::newRow("in all") << QByteArray("\xa4") + key("op") + key("apply") + key("provider") +
                                       key("DataSetProvider5") + id + key("changes") + changes
                                << kMaxRequestValues << false;
        // 3 requests; the apply's 2 fields, 2 changes and their 8 values; 3 named parameters; 2 values.
        Request apply;
        apply.op = Op::Apply;
        apply.provider = QStringLiteral("DataSetProvider5");
        apply.sql = QStringLiteral("select a, b from t");
        apply.fields = {{QStringLiteral("a"), FieldType::Int, 0}, {QStringLiteral("b"), FieldType::Text, 8}};
        apply.changes = {{ChangeKind::Modify, {1, QStringLiteral("x")}, {2, QStringLiteral("y")}},
                         {ChangeKind::Modify, {3, QVariant()}, {4, QStringLiteral("z")}}};
        Request procedure;
        procedure.op = Op::Execute;
        procedure.provider = QStringLiteral("DataSetProvider12");
        for (const char* name : {"@a", "@b", "@c"})
            procedure.params.append({QString::fromLatin1(name), FieldType::Int, 1});
        Request fetch;
        fetch.op = Op::Fetch;
        fetch.provider = QStringLiteral("DataSetProvider5");
        fetch.params = {{QString(), FieldType::Int, 5}, {QString(), FieldType::Text, QStringLiteral("v")}};
        Request batch;
        batch.op = Op::Batch;
        batch.id = 78;
        batch.requests = {apply, procedure, fetch};
        // encodeRequestBody gives the bytes. By the count above, 3 + 2 + 2 + 8 + 3 + 2 = 20
        // values, so a limit of 20 reads it and 19 refuses it.
        const QByteArray batchBody = encodeRequestBody(batch);
        QTest::newRow("a batch, as many as it holds") << batchBody << qint64(20) << true;
        QTest::newRow("a batch, one fewer") << batchBody << qint64(19) << false;
    }
    void valuesPerRequestAreBounded() {
        QFETCH(QByteArray, body);
        QFETCH(qint64, limit);
        QFETCH(bool, accepted);
        qint64 id = 0;
        try {
            // The third argument lowers the limit below kMaxRequestValues for the batch rows.
            decodeRequest(body, &id, limit);
            QVERIFY(accepted);
        } catch (const DataError& e) {
            QVERIFY2(!accepted, qPrintable(e.message()));
            QCOMPARE(e.message(),
                     QStringLiteral("请求格式错误: 一个请求最多含 %1 个值 (参数、字段、修改、值), "
                                    "这个请求超出了上限")
                         .arg(limit));
        }
        // Every row, accepted or refused, must report id 78.
        QCOMPARE(id, 78);
    }
};

// Length-prefixed framing of CBOR bodies: how frames split, how the length is written, and what
// breaks the stream.
class WireFraming : public QObject {
    Q_OBJECT
private slots:
    void framesSurviveAnySplit() {
        const QCborMap a{{QStringLiteral("id"), 1}, {QStringLiteral("op"), QStringLiteral("begin")}};
        // The 100000-byte blob makes the second frame span many chunks of every size tried.
        const QCborMap b{{QStringLiteral("id"), 2}, {QStringLiteral("blob"), QByteArray(100000, 'x')}};
        const QByteArray stream = encodeFrame(a) + encodeFrame(b);
        // Chunks of 1, 3, 4 and 5 bytes cut the 4-byte length prefix at every possible point. 1000
        // bytes and the whole stream test coarse splits.
        for (int chunk : {1, 3, 4, 5, 1000, int(stream.size())}) {
            FrameReader reader;
            QList<QCborMap> got;
            for (qsizetype pos = 0; pos < stream.size(); pos += chunk) {
                reader.append(stream.mid(pos, chunk));
                // next() yields a body only while a whole frame is buffered; the loop drains each
                // frame completed by this chunk. A body that fails to parse becomes an empty map
                // and fails the comparison.
                while (auto body = reader.next())
                    got.append(parseMap(*body).value_or(QCborMap()));
            }
            QVERIFY(!reader.broken());
            QCOMPARE(got.size(), 2);
            QCOMPARE(got[0], a);
            QCOMPARE(got[1], b);
        }
    }

    void lengthIsBigEndian() {
        const QByteArray frame = encodeFrame(QCborMap{{QStringLiteral("id"), 1}});
        const QByteArray body = QCborValue(QCborMap{{QStringLiteral("id"), 1}}).toCbor();
        // The first four bytes are the body size in big-endian order. The 5-byte body of {"id": 1}
        // gives 00 00 00 05: the hex digits are padded to eight and turned back into bytes.
        QCOMPARE(frame.left(4),
                 QByteArray::fromHex(QByteArray::number(body.size(), 16).rightJustified(8, '0')));
        QCOMPARE(frame.mid(4), body);
    }

    void oversizedFrameBreaksTheStream() {
        FrameReader reader;
        // The prefix 7fffffff announces a body the reader refuses at once, with one body byte
        // after it.
        reader.append(QByteArray::fromHex("7fffffff00"));
        QVERIFY(!reader.next());
        QVERIFY(reader.broken());
        QVERIFY(!reader.error().isEmpty());
        // Once broken, the reader yields nothing more, even for a valid frame appended afterwards.
        reader.append(encodeFrame(QCborMap{{QStringLiteral("id"), 1}}));
        QVERIFY(!reader.next());
    }

    void bodiesThatAreNoMap_data() {
        QTest::addColumn<QByteArray>("body");
        // A valid CBOR number, two bytes that form no value, and a response cut two bytes short.
        QTest::newRow("a number") << QCborValue(42).toCbor();
        QTest::newRow("garbage") << QByteArray::fromHex("ffff");
        QTest::newRow("cut short")
            << encodeResponse(Response::failure(1, QStringLiteral("x")), Op::Fetch).chopped(2);
    }
    void bodiesThatAreNoMap() {
        QFETCH(QByteArray, body);
        QVERIFY(!parseMap(body));
        // The same bodies must also make decodeResponse throw DataError.
        QVERIFY_THROWS_EXCEPTION(DataError, decodeResponse(body));
    }

    // Another program may write an answer's keys in any order and add keys of its own.
    void answersAreReadWhateverTheKeyOrder() {
        // The keys run opposite to the usual order. An unknown key carries a nested map, and the
        // second field has no type at all.
        const QCborMap m{
            {QStringLiteral("rows"), QCborArray{QCborArray{1, QStringLiteral("a")}}},
            {QStringLiteral("extra"), QCborMap{{QStringLiteral("x"), 1}}},
            {QStringLiteral("fields"), QCborArray{QCborMap{{QStringLiteral("type"), QStringLiteral("int")},
                                                           {QStringLiteral("name"), QStringLiteral("n")}},
                                                  QCborMap{{QStringLiteral("name"), QStringLiteral("t")}}}},
            {QStringLiteral("ok"), true},
            {QStringLiteral("id"), 12}};
        const Response r = decodeResponse(QCborValue(m).toCbor());
        QCOMPARE(r.id, 12);
        QVERIFY(r.ok);
        QCOMPARE(r.packet.fields.size(), 2);
        // Only the first field's type is checked; the second's is left unchecked.
        QCOMPARE(r.packet.fields[0].type, FieldType::Int);
        QCOMPARE(r.packet.rows[0][0].toLongLong(), 1);
        QCOMPARE(r.packet.rows[0][1].toString(), QStringLiteral("a"));
    }
};

static int wirecodecMain(int argc, char** argv) {
    // Both test objects share one QCoreApplication and the same command-line arguments.
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        WireMessages t;
        // Results are ORed together, so the status is non-zero if either run reports failures.
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        WireFraming t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
KV_TEST_FUNCTION(wirecodecMain)

#include "tst_wirecodec.moc"
