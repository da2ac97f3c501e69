/*
 * Table-driven checks of the report helpers. They cover formatValue on nulls, numbers, numeric and
 * other text and date-times, and expandText replacing bracketed expressions through a callback.
 * They also cover parseFieldReference splitting data-set/field references and parseSum taking the
 * field out of SUM(...). Each *_data slot adds rows that the slot of the same stem reads by column
 * name with QFETCH.
 */
#include "platform/report/expression.h"
#include "platform/report/valueformat.h"
#include "tests/runner/testentry.h"

#include <QDateTime>
#include <QTest>

using namespace Platform;

class TstValueFormat : public QObject {
    Q_OBJECT
private slots:
    // A null value gives empty text even with a pattern, and a whole double without a pattern
    // drops its decimals (12.0 gives "12"). Text that parses as a number takes the pattern ("4.5"
    // gives "4.50"), while other text comes back unchanged. A date-time at midnight prints only
    // the date, a date pattern also applies to date text, and an integer takes a decimal pattern
    // (42 gives "42.00").
    void values_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << "0.00"
                              << "";
        QTest::newRow("plain double") << QVariant(12.5) << ""
                                      << "12.5";
        QTest::newRow("plain whole double") << QVariant(12.0) << ""
                                            << "12";
        QTest::newRow("number text takes pattern") << QVariant(QStringLiteral("4.5")) << "0.00"
                                                   << "4.50";
        QTest::newRow("other text stays") << QVariant(QStringLiteral("无")) << "0.00"
                                          << "无";
        QTest::newRow("moment") << QVariant(QDateTime(QDate(2010, 1, 5), QTime(14, 30))) << ""
                                << "2010-01-05 14:30:00";
        QTest::newRow("midnight is a date") << QVariant(QDateTime(QDate(2010, 1, 5), QTime(0, 0))) << ""
                                            << "2010-01-05";
        QTest::newRow("date pattern on text")
            << QVariant(QStringLiteral("2010-01-05 14:30:00")) << "yyyy年M月d日"
            << "2010年1月5日";
        QTest::newRow("integer") << QVariant(qint64(42)) << "0.00"
                                 << "42.00";
    }
    void values() {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(formatValue(value, format), text);
    }

    // The callback receives the inner text of each bracket pair, trimmed. An unclosed '[' is left
    // as text, and in "[[page]]" only [page] is replaced while the outer brackets stay.
    void expansion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("plain") << "第[page]页，共[Totalpages#]页"
                               << "第<page>页，共<Totalpages#>页";
        QTest::newRow("trims") << "[ title ]"
                               << "<title>";
        QTest::newRow("unclosed") << "a[b"
                                  << "a[b";
        QTest::newRow("nested") << "[[page]]"
                                << "[<page>]";
        QTest::newRow("none") << "打印日期"
                              << "打印日期";
    }
    void expansion() {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        QCOMPARE(expandText(text, [](const QString& e) { return QLatin1Char('<') + e + QLatin1Char('>'); }),
                 expanded);
    }

    // An empty dataSet column means no reference is expected: a bare name is a variable, and text
    // with spaces is not a reference. Double quotes around the field and enclosing angle brackets
    // are stripped from the result.
    void fieldReferences_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("field");
        QTest::newRow("quoted") << "frxDBDataset1.\"jinhe\""
                                << "frxDBDataset1"
                                << "jinhe";
        QTest::newRow("bare") << "数据源.字段"
                              << "数据源"
                              << "字段";
        QTest::newRow("angle") << "<frxDBDataset2.\"客户名称\">"
                               << "frxDBDataset2"
                               << "客户名称";
        QTest::newRow("variable") << "title"
                                  << ""
                                  << "";
        QTest::newRow("words") << "a b.c"
                               << ""
                               << "";
    }
    void fieldReferences() {
        QFETCH(QString, expression);
        QFETCH(QString, dataSet);
        QFETCH(QString, field);
        const auto reference = parseFieldReference(expression);
        // The reference must be present exactly when the row names a data set.
        QCOMPARE(reference.has_value(), !dataSet.isEmpty());
        if (reference) {
            QCOMPARE(reference->dataSet, dataSet);
            QCOMPARE(reference->field, field);
        }
    }

    // parseSum yields the field inside SUM(<data set."field">) and nothing for a reference that is
    // not wrapped in SUM.
    void sum() {
        const auto reference = parseSum(QStringLiteral("SUM(<frxDBDataset1.\"jinhe\">)"));
        QVERIFY(reference);
        QCOMPARE(reference->field, QStringLiteral("jinhe"));
        QVERIFY(!parseSum(QStringLiteral("frxDBDataset1.\"jinhe\"")));
    }
};

KV_TEST_CORE(TstValueFormat)
#include "tst_valueformat.moc"
