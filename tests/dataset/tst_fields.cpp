/*
 * Tests Field behaviour in ClientDataSet: how declared fields are matched to a packet and kept in
 * order, and case-insensitive lookup. It covers conversion on assignment, on reading and on load,
 * display text, and formatFloat patterns. It also covers how calculated and internal-calculated
 * fields are recomputed and kept out of the data meant for the server.
 */
#include "datasetfixture.h"
#include "fakeappserver.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;

class TstFields : public QObject {
    Q_OBJECT
private slots:
    // A declared field the packet lacks makes Open throw. The message names the dataset's object
    // name and the quoted field, and the dataset stays inactive.
    void missingDeclaredFieldNamesItAndTheDataSet() {
        FakeAppServer server;
        server.packet = goodsPacket();
        ClientDataSet ds;
        ds.setObjectName("ClientDataSet8");
        ds.SetRemoteServer(&server);
        ds.AddField("编号", FieldType::Text, 20);
        ds.AddField("库存数量", FieldType::Float);
        try {
            ds.Open();
            QFAIL("opened");
        } catch (const DataError& e) {
            QVERIFY2(e.message().contains("ClientDataSet8") && e.message().contains("'库存数量'"),
                     qPrintable(e.message()));
        }
        QVERIFY(!ds.Active());
    }

    // Declared fields replace the packet's layout: three fields in declaration order, values
    // matched by name, and undeclared packet fields such as 名称 are not found.
    void declaredFieldsAreTheOnlyOnesAndKeepTheirOrder() {
        ClientDataSet ds;
        ds.AddField("单价", FieldType::Money);
        ds.AddField("行号", FieldType::Int, 0, FieldKind::Calculated);
        ds.AddField("编号", FieldType::Text, 20);
        ds.LoadPacket(goodsPacket());
        QCOMPARE(ds.FieldCount(), 3);
        QCOMPARE(ds.Fields()[2]->FieldName(), QString("编号"));
        QCOMPARE(ds.Fields()[2]->AsString(), QString("01"));
        // 单价 of row 01 is 2.5.
        QCOMPARE(ds.Fields()[0]->AsFloat(), 2.5);
        QVERIFY(!ds.FindField("名称"));
    }

    // Without declarations, types and sizes come from the packet. Reloading the same layout keeps
    // the Field pointers, while a different layout replaces the fields.
    void withoutDeclaredFieldsThePacketDecides() {
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        QCOMPARE(ds.FieldCount(), 5);
        QCOMPARE(ds.Fields()[3]->DataType(), FieldType::Money);
        QCOMPARE(ds.Fields()[0]->Size(), 20);
        Field* kept = ds.FieldByName("名称");
        ds.Close();
        ds.LoadPacket(goodsPacket());
        QCOMPARE(ds.FieldByName("名称"), kept); // same layout: same field objects
        ds.LoadPacket(numberedPacket(1));
        QCOMPARE(ds.FieldCount(), 2);
    }

    // FindField returns null for an unknown name, whereas FieldByName throws with the name in
    // quotes.
    void lookupIgnoresCase() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(1));
        QCOMPARE(ds.FindField("NAME"), ds.FieldByName("Name"));
        QVERIFY(!ds.FindField("nope"));
        try {
            ds.FieldByName("nope");
            QFAIL("found");
        } catch (const DataError& e) {
            QVERIFY(e.message().contains("'nope'"));
        }
    }

    // Rows whose stored value is invalid split by input. Non-blank input such as "abc" must be
    // refused, while blank input such as " " stores null.
    void assignmentConverts_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("stored"); // invalid: refused with DataError
        QTest::newRow("text to float") << int(FieldType::Float) << QVariant("12.50") << QVariant(12.5);
        QTest::newRow("blank to float is null") << int(FieldType::Float) << QVariant(" ") << QVariant();
        QTest::newRow("word to float refused") << int(FieldType::Float) << QVariant("abc") << QVariant();
        // Digits typed with a Chinese input method in full-width mode.
        QTest::newRow("full-width to float")
            << int(FieldType::Float) << QVariant(QStringLiteral("１２．５")) << QVariant(12.5);
        QTest::newRow("full-width to int")
            << int(FieldType::Int) << QVariant(QStringLiteral("－４２")) << QVariant(qint64(-42));
        QTest::newRow("int to float") << int(FieldType::Float) << QVariant(3) << QVariant(3.0);
        // Money rounds to four decimals: 1.234567 becomes 1.2346.
        QTest::newRow("money keeps four decimals")
            << int(FieldType::Money) << QVariant(1.234567) << QVariant(1.2346);
        QTest::newRow("text to int") << int(FieldType::Int) << QVariant(" 42 ") << QVariant(qint64(42));
        // Float to Int rounds rather than truncating: 2.6 becomes 3.
        QTest::newRow("float to int rounds") << int(FieldType::Int) << QVariant(2.6) << QVariant(qint64(3));
        QTest::newRow("word to int refused") << int(FieldType::Int) << QVariant("4x") << QVariant();
        QTest::newRow("bool from 1") << int(FieldType::Bool) << QVariant("1") << QVariant(true);
        QTest::newRow("bool from 0") << int(FieldType::Bool) << QVariant("0") << QVariant(false);
        QTest::newRow("bool from 是") << int(FieldType::Bool) << QVariant("是") << QVariant(true);
        QTest::newRow("bool refused") << int(FieldType::Bool) << QVariant("maybe") << QVariant();
        QTest::newRow("date text") << int(FieldType::DateTime) << QVariant("2024-03-05")
                                   << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QTest::newRow("date time text") << int(FieldType::DateTime) << QVariant("2024-03-05 08:09:10")
                                        << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10)));
        QTest::newRow("bad date refused") << int(FieldType::DateTime) << QVariant("2024-02-30") << QVariant();
        QTest::newRow("number to text") << int(FieldType::Text) << QVariant(2.5) << QVariant("2.5");
        QTest::newRow("empty text stays text") << int(FieldType::Text) << QVariant("") << QVariant("");
    }
    void assignmentConverts() {
        QFETCH(int, type);
        QFETCH(QVariant, input);
        QFETCH(QVariant, stored);
        ClientDataSet ds;
        ds.AddField("f", FieldType(type));
        ds.CreateDataSet();
        ds.Append();
        Field* f = ds.FieldByName("f");
        // Derived from the row: an invalid stored value means refusal unless the input trims to
        // empty, in which case a null is expected.
        const bool refused = !stored.isValid() && !input.toString().trimmed().isEmpty();
        if (refused) {
            try {
                f->SetValue(input);
                QFAIL("accepted");
            } catch (const DataError& e) {
                // The message must quote the input exactly as given.
                QVERIFY2(e.message().contains("'" + input.toString() + "'"), qPrintable(e.message()));
            }
            // A refused value leaves the field null, as it was after Append.
            QVERIFY(f->IsNull());
            return;
        }
        f->SetValue(input);
        QCOMPARE(f->Value(), stored);
        // The type is compared as well, so an int assigned to a Float field must be stored as a
        // double.
        QCOMPARE(f->Value().typeId(), stored.typeId());
    }

    // Readers convert between types. The text "7.25" reads as 7.25 and as 7, a DateTime prints as
    // "yyyy-MM-dd HH:mm:ss", and a cleared field reads as an empty string and as 0.
    void readersConvert() {
        ClientDataSet ds;
        ds.AddField("t", FieldType::Text);
        ds.AddField("d", FieldType::DateTime);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName("t")->SetValue("7.25");
        ds.FieldByName("d")->SetValue(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(ds.FieldByName("t")->AsFloat(), 7.25);
        QCOMPARE(ds.FieldByName("t")->AsInteger(), qint64(7));
        QCOMPARE(ds.FieldByName("d")->AsString(), QString("2024-01-02 03:04:05"));
        ds.FieldByName("t")->SetValue("2024-01-02 03:04:05");
        QCOMPARE(ds.FieldByName("t")->AsDateTime(), ds.FieldByName("d")->AsDateTime());
        ds.FieldByName("t")->Clear();
        QCOMPARE(ds.FieldByName("t")->AsString(), QString());
        QCOMPARE(ds.FieldByName("t")->AsFloat(), 0.0);
    }

    // Loading converts packet values to the field type: date text becomes a QDateTime, and qint64
    // 3 in a Float field becomes 3.0.
    void packetDatesArriveAsText() {
        DataPacket p;
        p.fields = {{"日期", FieldType::DateTime, 0}, {"数量", FieldType::Float, 0}};
        p.rows = {{"2024-05-06 07:08:09", qint64(3)}};
        ClientDataSet ds;
        ds.LoadPacket(p);
        QCOMPARE(ds.FieldByName("日期")->Value().typeId(), int(QMetaType::QDateTime));
        QCOMPARE(ds.FieldByName("数量")->Value(), QVariant(3.0));
    }

    void displayText_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("money 0.00") << int(FieldType::Money) << "0.00" << QVariant(12.5) << "12.50";
        QTest::newRow("float no format") << int(FieldType::Float) << "" << QVariant(12.5) << "12.5";
        // A null shows as empty text whatever the format.
        QTest::newRow("null") << int(FieldType::Float) << "0.00" << QVariant() << "";
        // For Bool, DisplayFormat holds the true and false labels separated by ';'.
        QTest::newRow("bool labels") << int(FieldType::Bool) << "是;否" << QVariant(false) << "否";
        QTest::newRow("date") << int(FieldType::DateTime) << "yyyy-MM-dd"
                              << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 0))) << "2024-03-05";
    }
    void displayText() {
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        ClientDataSet ds;
        Field* f = ds.AddField("f", FieldType(type));
        f->DisplayFormat = format;
        ds.CreateDataSet();
        ds.Append();
        f->SetValue(value);
        QTEST(f->DisplayText(), "text");
    }

    // Covers 0 and # digits, ',' grouping, a literal suffix, and a ';' negative section printed
    // without a minus sign. It also covers half-away-from-zero rounding with carry, as in 9.999
    // becoming 10.00.
    void formatFloat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half up") << "0.00" << 2.675 << "2.68";
        QTest::newRow("negative half away") << "0.00" << -2.675 << "-2.68";
        // -0.001 rounds to zero and prints without a minus sign.
        QTest::newRow("tiny negative is zero") << "0.00" << -0.001 << "0.00";
        QTest::newRow("whole") << "0" << 1234.5 << "1235";
        QTest::newRow("thousands") << "#,##0.00" << 1234567.891 << "1,234,567.89";
        QTest::newRow("optional decimals") << "0.##" << 1.5 << "1.5";
        // A # integer part drops a zero integer: 0.5 prints as ".50".
        QTest::newRow("hash integer") << "#.00" << 0.5 << ".50";
        QTest::newRow("suffix") << "0.00元" << 3.0 << "3.00元";
        QTest::newRow("negative section") << "0.00;(0.00)" << -3.0 << "(3.00)";
        QTest::newRow("large") << "0.00" << 123456789012.345 << "123456789012.35";
        QTest::newRow("carry") << "0.00" << 9.999 << "10.00";
    }
    void formatFloat() {
        QFETCH(QString, format);
        QFETCH(double, value);
        QTEST(Platform::formatFloat(format, value), "text");
    }

    // An InternalCalc field keeps what was assigned across Last and First, even with an
    // OnCalcFields that sets nothing, yet it is left out of Data().fields.
    void internalCalculatedFieldsKeepWhatWasStored() {
        ClientDataSet ds;
        ds.AddField("编号", FieldType::Text, 20);
        ds.AddField("标记", FieldType::Text, 10, FieldKind::InternalCalc);
        ds.OnCalcFields = [](ClientDataSet&) {};
        ds.LoadPacket(goodsPacket());
        ds.Edit();
        ds.FieldByName("标记")->SetValue("x");
        ds.Post();
        ds.Last();
        ds.First();
        QCOMPARE(ds.FieldByName("标记")->AsString(), QString("x"));
        QCOMPARE(ds.Data().fields.size(), 1); // never part of what goes to the server
    }

    // OnCalcFields runs on load, after Delete and after each assignment: 行号 follows RecNo while 名称
    // is non-empty, and 金额 is 数量 × 单价.
    void calculatedFieldsFollowEveryChange() {
        ClientDataSet ds;
        ds.AddField("行号", FieldType::Int, 0, FieldKind::Calculated);
        ds.AddField("名称", FieldType::Text, 50);
        ds.AddField("数量", FieldType::Float);
        ds.AddField("单价", FieldType::Money);
        ds.AddField("金额", FieldType::Float, 0, FieldKind::Calculated);
        ds.OnCalcFields = [](ClientDataSet& d) {
            if (!d.FieldByName("名称")->AsString().isEmpty())
                d.FieldByName("行号")->SetValue(d.RecNo());
            d.FieldByName("金额")->SetValue(d.FieldByName("数量")->AsFloat() *
                                            d.FieldByName("单价")->AsFloat());
        };
        ds.LoadPacket(goodsPacket());
        // Row index 3 (record 4) gets 行号 4, and row 0's 金额 is 10 × 2.5 = 25.
        QCOMPARE(ds.ValueAt(3, 0), QVariant(qint64(4)));
        QCOMPARE(ds.ValueAt(0, 4), QVariant(25.0));
        ds.First();
        ds.Delete();
        QCOMPARE(ds.ValueAt(0, 0), QVariant(qint64(1))); // line numbers follow the deletion
        ds.Edit();
        QStringList seen;
        // OnChange fires on every SetValue, even one repeating the value, and sees 金额 already
        // recalculated. After 01 is deleted, row 02 is current with 单价 1.2, so 2 × 1.2 = 2.4.
        ds.FieldByName("数量")->OnChange = [&](Field& f) {
            seen << QStringLiteral("%1=%2")
                        .arg(f.FieldName())
                        .arg(f.DataSet()->FieldByName("金额")->AsFloat());
        };
        ds.FieldByName("数量")->SetValue(2);
        ds.FieldByName("数量")->SetValue(2);
        QCOMPARE(seen, QStringList({"数量=2.4", "数量=2.4"})); // every assignment, after the calculation
        // With 名称 empty, OnCalcFields skips 行号, and it reads null afterwards, so it does not keep
        // the previous calculation's value.
        ds.FieldByName("名称")->Clear();
        QVERIFY(ds.FieldByName("行号")->IsNull());
    }
};

KV_TEST_CORE(TstFields)
#include "tst_fields.moc"
