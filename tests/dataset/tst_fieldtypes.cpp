#include "platform/dataset/datapacket.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;

class TstFieldTypes : public QObject {
    Q_OBJECT
private slots:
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
        QCOMPARE(int(fieldTypeFromName(name.toUpper(), &ok)), type);
        QVERIFY(ok);
    }
    void unknownNameIsText() {
        bool ok = true;
        QCOMPARE(fieldTypeFromName("decimal", &ok), FieldType::Text);
        QVERIFY(!ok);
    }
};

KV_TEST_CORE(TstFieldTypes)
#include "tst_fieldtypes.moc"
