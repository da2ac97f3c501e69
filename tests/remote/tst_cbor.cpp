// The in-place CBOR writer and reader agree with Qt's own CBOR classes in both directions, and the
// reader refuses truncated, oversized or too deeply nested input with its message instead of reading
// past the bytes.

#include "platform/dataset/dataerror.h"
#include "platform/remote/cborinput.h"
#include "platform/remote/cboroutput.h"
#include "tests/runner/testentry.h"

#include <QCborArray>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QTest>
#include <functional>
#include <limits>

using namespace Platform;
using namespace Platform::Wire;

namespace {

// Message handed to every CborInput in these tests. Each refusal must throw a DataError carrying
// exactly this text, which shows the reader reports its caller's message and not one of its own.
const QString kBroken = QStringLiteral("格式错误");

// Runs the write callback on a fresh CborOutput and returns what take() hands back, so each data
// row can build its encoded bytes inline next to the value Qt should decode from them.
QByteArray written(const std::function<void(CborOutput&)>& write) {
    CborOutput out;
    write(out);
    return out.take();
}

} // namespace

class CborCodec : public QObject {
    Q_OBJECT
private slots:
    // The integer rows sit where a CBOR head grows: 23 fits in the head itself, 24 and 255 need
    // one extra byte, 256 needs two and 65536 needs four. The values -1, -25, 5000000000 and both
    // qint64 limits cover the negative and eight-byte forms.
    void writerMatchesQt_data() {
        QTest::addColumn<QCborValue>("expected");
        QTest::addColumn<QByteArray>("bytes");
        // 70000 code units exceed 65535, so the string's length cannot fit the two-byte length
        // form and the writer must use a longer one.
        const QString longText(70000, QChar(u'货'));
        // One code point outside the BMP followed by x, so the QString holds a surrogate pair that
        // the writer must join into a single UTF-8 sequence.
        const QString pair = QString::fromUcs4(U"𠀀x");
        QTest::newRow("null") << QCborValue(nullptr) << written([](CborOutput& w) { w.null(); });
        QTest::newRow("false") << QCborValue(false) << written([](CborOutput& w) { w.boolean(false); });
        for (const qint64 v : {qint64(0), qint64(23), qint64(24), qint64(255), qint64(256), qint64(65536),
                               qint64(-1), qint64(-25), qint64(5000000000),
                               std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()})
            QTest::addRow("integer %lld", v)
                << QCborValue(v) << written([v](CborOutput& w) { w.integer(v); });
        QTest::newRow("double") << QCborValue(12.5) << written([](CborOutput& w) { w.number(12.5); });
        QTest::newRow("empty text") << QCborValue(QString(u""_qs))
                                    << written([](CborOutput& w) { w.text(u""); });
        QTest::newRow("chinese") << QCborValue(QStringLiteral("测试商品 ab"))
                                 << written([](CborOutput& w) { w.text(QStringLiteral("测试商品 ab")); });
        QTest::newRow("surrogate pair") << QCborValue(pair) << written([&](CborOutput& w) { w.text(pair); });
        QTest::newRow("text over 64 KiB")
            << QCborValue(longText) << written([&](CborOutput& w) { w.text(longText); });
        QTest::newRow("bytes") << QCborValue(QByteArray("\x00\xff", 2))
                               << written([](CborOutput& w) { w.bytes("\x00\xff", 2); });
        QTest::newRow("array of unknown length")
            << QCborValue(QCborArray{1, QStringLiteral("a")}) << written([](CborOutput& w) {
                   // With no count, startArray opens an array of unknown length, and end() closes
                   // it. latin1 writes a text item that decodes equal to the QString "a".
                   w.startArray();
                   w.integer(1);
                   w.latin1("a");
                   w.end();
               });
        // Items of every kind one after the other, across many growths of the bytes, and a map whose
        // number of entries is set after them.
        QCborArray many;
        for (int i = 0; i < 3000; ++i)
            many << i << QStringLiteral("商品%1").arg(i) << i / 4.0;
        many << QCborMap{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}};
        QTest::newRow("many items") << QCborValue(many) << written([](CborOutput& w) {
            // The count is given up front: 3000 triples of integer, text and double plus the
            // trailing map make 9001 items.
            w.startArray(3000 * 3 + 1);
            for (int i = 0; i < 3000; ++i) {
                w.integer(i);
                w.text(QStringLiteral("商品%1").arg(i));
                w.number(i / 4.0);
            }
            // The returned position lets setEntries fill in the entry count after the entries are
            // written; here it is 2 once both key/value pairs are out.
            const qsizetype head = w.startMapOfFewEntries();
            w.latin1("a");
            w.integer(1);
            w.latin1("b");
            w.integer(2);
            w.setEntries(head, 2);
        });
        QTest::newRow("map") << QCborValue(QCborMap{{QStringLiteral("id"), 7}}) << written([](CborOutput& w) {
            // With a definite count there is no end() call; the map is complete once its single
            // entry is written.
            w.startMap(1);
            w.latin1("id");
            w.integer(7);
        });
    }
    // Decodes the written bytes with Qt and requires both no parse error and equality with the
    // expected value. A wrong head, length or UTF-8 sequence fails at one of the two checks.
    void writerMatchesQt() {
        QFETCH(QCborValue, expected);
        QFETCH(QByteArray, bytes);
        QCborParserError error;
        const QCborValue read = QCborValue::fromCbor(bytes, &error);
        QCOMPARE(error.error, QCborError::NoError);
        QCOMPARE(read, expected);
    }

    // An unpaired high surrogate has no UTF-8 form. The writer puts U+FFFD in its place and keeps
    // the 'a' that follows it.
    void loneSurrogateBecomesReplacement() {
        const QString lone = QString(QChar(0xd800)) + u'a';
        const QByteArray bytes = written([&](CborOutput& w) { w.text(lone); });
        QCOMPARE(QCborValue::fromCbor(bytes).toString(), QString(QChar(0xfffd)) + u'a');
    }

    // Qt writes half- and single-precision floats, a tag and a nested map. CborInput must widen
    // the floats to the expected doubles and pass over the tagged item and the map whole.
    void readerReadsWhatQtWrites() {
        QByteArray bytes;
        QCborStreamWriter w(&bytes);
        w.startArray(); // unknown length
        w.append(qint64(-300));
        w.append(QCborSimpleType::Null);
        w.append(qfloat16(1.5));
        w.append(2.25f);
        w.append(true);
        w.appendTextString("ab", 2);
        w.append(QByteArray("\x01\x02", 2));
        w.append(QCborKnownTags::DateTimeString);
        w.append(QStringLiteral("2024"));
        w.startMap(1);
        w.append(QStringLiteral("k"));
        w.startArray(0);
        w.endArray();
        w.endMap();
        w.endArray();

        CborInput in(bytes, kBroken);
        QVariantList got;
        // array() invokes the callback once per item, and each call must consume exactly one item.
        // A tag is therefore skipped together with its tagged text, and the map with its contents,
        // which is why neither appears in the expected list.
        in.array([&] {
            if (in.kind() == CborInput::Kind::Tag || in.kind() == CborInput::Kind::Map)
                in.skip();
            else
                got << in.value();
        });
        // atEnd after the array shows that the break closing the array of unknown length was
        // consumed too.
        QVERIFY(in.atEnd());
        QCOMPARE(got, (QVariantList{qint64(-300), QVariant(), 1.5, 2.25, true, QStringLiteral("ab"),
                                    QByteArray("\x01\x02", 2)}));
    }

    void chunkedStringsAreJoined() {
        // "ab" + "中" as a text of unknown length in two chunks, then bytes in two chunks
        const QByteArray bytes = QByteArray::fromHex("7f626162"
                                                     "63e4b8ad"
                                                     "ff"
                                                     "5f4101"
                                                     "4102"
                                                     "ff");
        CborInput in(bytes, kBroken);
        // text() and bytes() each join the chunks of a string of unknown length up to its break,
        // including a chunk whose UTF-8 is multi-byte.
        QCOMPARE(in.text(), QStringLiteral("ab中"));
        QCOMPARE(in.bytes(), QByteArray("\x01\x02", 2));
        QVERIFY(in.atEnd());
    }

    // Each row is malformed in one way only. The reader must throw instead of reading past the end
    // or believing a length the bytes cannot hold.
    void brokenInputIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("truncated integer") << QByteArray::fromHex("1a0000");
        QTest::newRow("text longer than the bytes") << QByteArray::fromHex("6a6162");
        QTest::newRow("array claims a billion items") << QByteArray::fromHex("9a3b9aca00");
        QTest::newRow("reserved head") << QByteArray::fromHex("1c");
        QTest::newRow("break outside a container") << QByteArray::fromHex("ff");
        QTest::newRow("unclosed array") << QByteArray::fromHex("9f01");
        QTest::newRow("chunk of the wrong kind") << QByteArray::fromHex("7f4161ff");
        QTest::newRow("integer beyond 64-bit signed") << QByteArray::fromHex("3bffffffffffffffff");
        QTest::newRow("nested deep, cut short") << QByteArray(100, char(0x81));
        QTest::newRow("nested deep, a break in place of an item")
            << QByteArray(100, char(0x81)) + QByteArray::fromHex("ff");
    }
    void brokenInputIsRefused() {
        QFETCH(QByteArray, bytes);
        CborInput in(bytes, kBroken);
        try {
            // Picks the reader per row. Arrays go through array() with a skip per item. Heads of
            // major type 3, CBOR text, go through text() so the chunk-kind check runs. Everything
            // else, including empty input, goes through value(). Returning without a throw fails
            // the row.
            if (!bytes.isEmpty() && in.kind() == CborInput::Kind::Array)
                in.array([&] { in.skip(); });
            else if (!bytes.isEmpty() && (quint8(bytes[0]) >> 5) == 3)
                in.text();
            else
                in.value();
            QFAIL("read without complaint");
        } catch (const DataError& e) {
            // The message must be the one passed to the constructor, whichever check failed.
            QCOMPARE(e.message(), kBroken);
        }
    }

    // Deeper than kMaxDepth, an item is not read (its reader fails), but passed over whole, however it
    // nests, with the input marked: what follows it is still read.
    void deepItemsArePassedOverAndMarked_data() {
        // Each item is wrapped in a two-item array ahead of the integer 42. In the "at the limit"
        // row, kMaxDepth - 1 arrays plus that outer one make kMaxDepth levels, which must not mark
        // the input. Every deep row goes one level past it.
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("deep");
        const int deep = CborInput::kMaxDepth + 1;
        const auto repeated = [](const char* hex, int times) {
            return QByteArray::fromHex(hex).repeated(times);
        };
        QTest::newRow("arrays at the limit")
            << repeated("81", CborInput::kMaxDepth - 1) + QByteArray(1, 0) << false;
        QTest::newRow("arrays") << repeated("81", deep) + QByteArray(1, 0) << true;
        // A million nested levels must still be passed over to the 42 that follows, with the input
        // marked.
        QTest::newRow("a million arrays") << repeated("81", 1000000) + QByteArray(1, 0) << true;
        QTest::newRow("indefinite arrays") << repeated("9f", deep) + repeated("ff", deep) << true;
        QTest::newRow("maps") << repeated("a16178", deep) + QByteArray(1, 0) << true;
        QTest::newRow("tags") << repeated("c1", deep) + QByteArray(1, 0) << true;
        // Each array holds the next and a text after it, each indefinite one the next and a break.
        QTest::newRow("alternating kinds")
            << repeated("829f", deep) + QByteArray(1, 0) + repeated("ff6178", deep) << true;
        QTest::newRow("texts in chunks deep down")
            << repeated("81", deep) + QByteArray::fromHex("7f6161ff") << true;
    }
    void deepItemsArePassedOverAndMarked() {
        QFETCH(QByteArray, item);
        QFETCH(bool, deep);
        // Wraps the item in a two-item array whose second item encodes 42, so a skip that consumes
        // too much or too little is caught by the comparison below.
        const QByteArray bytes = QByteArray::fromHex("82") + item + QByteArray::fromHex("182a");
        CborInput skipped(bytes, kBroken);
        qint64 after = 0;
        int at = 0;
        // The first callback skips the item and the second reads the integer. If the skip stopped
        // in the wrong place, after would not equal 42 or atEnd would fail.
        skipped.array([&] { at++ == 0 ? skipped.skip() : void(after = skipped.integer()); });
        QVERIFY(skipped.atEnd());
        QCOMPARE(after, 42);
        // nestedTooDeep reports whether any item passed over went deeper than kMaxDepth; it must
        // stay false for the row at the limit.
        QCOMPARE(skipped.nestedTooDeep(), deep);
        // A reader that takes the containers a level at a time fails below the limit.
        const int major = quint8(item[0]) >> 5;
        if (deep && (major == 4 || major == 5)) {
            CborInput read(item, kBroken);
            // Descends one container level per call. For a map it skips the key and then descends
            // into the value. Past kMaxDepth, array() or entries() must throw DataError instead of
            // reading on.
            std::function<void()> level = [&] {
                if (read.kind() == CborInput::Kind::Array)
                    read.array(level);
                else if (read.kind() == CborInput::Kind::Map)
                    read.entries([&] {
                        read.skip();
                        level();
                    });
                else
                    read.skip();
            };
            QVERIFY_THROWS_EXCEPTION(DataError, level());
        }
    }
};

KV_TEST_APPLESS(CborCodec)
#include "tst_cbor.moc"
