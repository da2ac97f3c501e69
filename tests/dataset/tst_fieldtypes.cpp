/*
 * Checks the mapping between FieldType values and their names, and the mapping from a value's meta
 * type to a FieldType. roundTrip sends each type through fieldTypeName and back through
 * fieldTypeFromName. typeOfValue checks that fieldTypeOf and BoundParams agree on every row of its
 * table.
 */
#include "platform/dataset/boundquery.h"
#include "platform/dataset/datapacket.h"
#include "tests/runner/testentry.h"

#include <QDateTime>
#include <QTest>

using namespace Platform;

class TstFieldTypes : public QObject {
    Q_OBJECT
private slots:
    // There is one row per FieldType, and the name column holds the lowercase form that
    // fieldTypeName must return.
    void roundTrip_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << int(FieldType::Text) << "text";
        QTest::newRow("int") << int(FieldType::Int) << "int";
        QTest::newRow("float") << int(FieldType::Float) << "float";
        QTest::newRow("money") << int(FieldType::Money) << "money";
        QTest::newRow("bool") << int(FieldType::Bool) << "bool";
        QTest::newRow("datetime") << int(FieldType::DateTime) << "datetime";
        QTest::newRow("blob") << int(FieldType::Blob) << "blob";
    }
    void roundTrip() {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(fieldTypeName(FieldType(type)), name);
        bool ok = false;
        // Passing the upper-cased name shows that fieldTypeFromName ignores case and sets ok to
        // true on a match.
        QCOMPARE(int(fieldTypeFromName(name.toUpper(), &ok)), type);
        QVERIFY(ok);
    }
    void unknownNameIsText() {
        bool ok = true;
        // An unknown name falls back to FieldType::Text and clears ok, so callers must check ok to
        // tell a real text type from a miss.
        QCOMPARE(fieldTypeFromName("decimal", &ok), FieldType::Text);
        QVERIFY(!ok);
    }

    // The one rule from a value's own type to its field's, as the dataset's bound values, the wire's
    // placeholder values and the server's undeclared result columns all take it.
    void typeOfValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::newRow("bool") << QVariant(true) << int(FieldType::Bool);
        QTest::newRow("int") << QVariant(int(-7)) << int(FieldType::Int);
        // Every integer width, signed or unsigned, from char up to quint64 maps to Int, and the 1
        // << 40 rows check values beyond 32 bits.
        QTest::newRow("uint") << QVariant(uint(7)) << int(FieldType::Int);
        QTest::newRow("qint64") << QVariant(qint64(1) << 40) << int(FieldType::Int);
        QTest::newRow("quint64") << QVariant(quint64(1) << 40) << int(FieldType::Int);
        QTest::newRow("long") << QVariant::fromValue(long(-7)) << int(FieldType::Int);
        QTest::newRow("ulong") << QVariant::fromValue(ulong(7)) << int(FieldType::Int);
        QTest::newRow("short") << QVariant::fromValue(short(-7)) << int(FieldType::Int);
        QTest::newRow("ushort") << QVariant::fromValue(ushort(7)) << int(FieldType::Int);
        QTest::newRow("char") << QVariant::fromValue(char(7)) << int(FieldType::Int);
        QTest::newRow("signed char") << QVariant::fromValue<signed char>(-7) << int(FieldType::Int);
        QTest::newRow("uchar") << QVariant::fromValue(uchar(7)) << int(FieldType::Int);
        QTest::newRow("double") << QVariant(2.5) << int(FieldType::Float);
        QTest::newRow("float") << QVariant(2.5f) << int(FieldType::Float);
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << int(FieldType::DateTime);
        QTest::newRow("datetime") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)))
                                  << int(FieldType::DateTime);
        QTest::newRow("bytes") << QVariant(QByteArray("\xff\x00", 2)) << int(FieldType::Blob);
        QTest::newRow("text") << QVariant(QStringLiteral("张三")) << int(FieldType::Text);
        // Strings stay Text even when their content reads as a number.
        QTest::newRow("number as text") << QVariant(QStringLiteral("12")) << int(FieldType::Text);
        QTest::newRow("character") << QVariant(QChar(u'张')) << int(FieldType::Text);
        // QTime has no field type of its own and falls back to Text, unlike QDate and QDateTime.
        QTest::newRow("time") << QVariant(QTime(12, 0)) << int(FieldType::Text);
        // A null QVariant built from a meta type keeps that type and maps as its type would; only
        // a QVariant with no type at all lands on Text.
        QTest::newRow("null int") << QVariant(QMetaType::fromType<int>()) << int(FieldType::Int);
        QTest::newRow("null date") << QVariant(QMetaType::fromType<QDate>()) << int(FieldType::DateTime);
        QTest::newRow("no value") << QVariant() << int(FieldType::Text);
    }
    void typeOfValue() {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QCOMPARE(int(fieldTypeOf(value.metaType())), type);
        // BoundParams must give each value the same type as fieldTypeOf and pass the value through
        // equal to what went in.
        const QList<Param> params = BoundParams({value});
        QCOMPARE(params.size(), 1);
        QCOMPARE(int(params.first().type), type);
        QCOMPARE(params.first().value, value);
    }
};

KV_TEST_CORE(TstFieldTypes)
#include "tst_fieldtypes.moc"
