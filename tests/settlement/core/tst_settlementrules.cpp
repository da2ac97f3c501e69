// The settlement bills' rules without a server: the types behind the menu codes, the kind box, the
// total, the checks in front of a save, and the print's title.

#include "backoffice/settlement/core/settlementsave.h"
#include "backoffice/settlement/core/settlementtemplate.h"
#include "tests/runner/testentry.h"
#include "tests/settlement/core/settlementstatustype.h"

#include <QTest>

using namespace Kavrel;

// Checks the settlement rules with no database. It covers which bill type a family and menu code
// pick, and that caption lookup gives back the same shared type. It covers which partner kinds are
// recognised and the labels each brings, how line amounts add up to the printed total, the order
// and outcome of the checks before a save, and how the print title is built. Each data function
// feeds rows to the test of the same name, and linesOf turns amounts into bill lines.
Q_DECLARE_METATYPE(Kavrel::SettlementFamily)

namespace {

// Gives every line the same item text and an empty last field, so only the amount differs between
// rows; a null QVariant stays null and stands for an amount left blank.
QList<SettlementLine> linesOf(const QVariantList& amounts) {
    QList<SettlementLine> lines;
    for (const QVariant& amount : amounts)
        lines.append({QStringLiteral("货款"), amount, QString()});
    return lines;
}

} // namespace

class TestSettlementRules : public QObject {
    Q_OBJECT

private slots:
    // Codes 5 and 6 pick the two partner types, and 10 and 11 pick the two income or expense
    // types. A code outside its family's pair falls back to that family's first type, so 10 under
    // Partner gives the receipt while 10 under ItemType gives income.
    void typeByCode_data() {
        QTest::addColumn<SettlementFamily>("family");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>(
            "expected"); // caption, prefix, counter, template, item title, day column
        const auto partner = SettlementFamily::Partner, item = SettlementFamily::ItemType;
        const QStringList receipt{"收款单", "SK", "i10", "shoukuan.fr3", "收款项目", "收款"};
        const QStringList income{"收入单", "SR", "i12", "shouri.fr3", "收入项目", "收入"};
        QTest::newRow("5") << partner << 5 << receipt;
        QTest::newRow("6") << partner << 6
                           << QStringList{"付款单", "HK", "i11", "fukuan.fr3", "付款项目", "付款"};
        QTest::newRow("partner, other code") << partner << 10 << receipt;
        QTest::newRow("10") << item << 10 << income;
        QTest::newRow("11") << item << 11
                            << QStringList{"费用单", "HY", "i13", "huiyong.fr3", "费用项目", "费用"};
        QTest::newRow("type, other code") << item << 6 << income;
    }
    // Compares all six fields in the order of the expected column. Caption lookup must then return
    // the very same object by address, so each type exists once and pointers to it can be
    // compared. The family read back must be the one asked for.
    void typeByCode() {
        QFETCH(SettlementFamily, family);
        QFETCH(int, code);
        QFETCH(QStringList, expected);
        const SettlementType& t = settlementTypeByCode(family, code);
        QCOMPARE((QStringList{t.caption, t.prefix, t.counter, t.templateFile, t.itemTitle, t.dayColumn}),
                 expected);
        QCOMPARE(settlementTypeByCaption(t.caption), &t);
        QCOMPARE(t.family, family);
    }

    // Caption lookup answers with a null pointer, not a default type, both for a caption of no
    // settlement type and for an empty one.
    void noTypeForOtherCaptions() {
        QVERIFY(!settlementTypeByCaption(QStringLiteral("销售单")));
        QVERIFY(!settlementTypeByCaption(QString()));
    }

    // Only the two whole kind names count: a prefix typed into the box is no kind. The customer
    // leaves the item title as the bill type set it, shown as an empty expected title, while the
    // supplier replaces it.
    void kindLabels_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("isKind");
        QTest::addColumn<QString>("numberLabel");
        QTest::addColumn<QString>("itemTitle"); // empty: the title stays
        QTest::newRow("customer") << "客户" << true << "客户单号"
                                  << "";
        QTest::newRow("supplier") << "供应商" << true << "供应商单号"
                                  << "付款项目";
        QTest::newRow("typed text") << "客" << false << ""
                                    << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
    }
    // isPartnerKind and labelsForKind must agree on every row; the labels are compared only when
    // present.
    void kindLabels() {
        QFETCH(QString, kind);
        QFETCH(bool, isKind);
        QFETCH(QString, numberLabel);
        QFETCH(QString, itemTitle);
        QCOMPARE(isPartnerKind(kind), isKind);
        const std::optional<KindLabels> labels = labelsForKind(kind);
        QCOMPARE(labels.has_value(), isKind);
        if (labels) {
            QCOMPARE(labels->numberLabel, numberLabel);
            QCOMPARE(labels->itemTitle.value_or(QString()), itemTitle);
        }
    }

    // The expected totals round each line to the cent before adding. So 10.004 + 10.004 gives
    // 10.00 + 10.00 = 20.00, not 20.01 from the raw sum, and 1.005 + 2.675 gives 1.01 + 2.68 =
    // 3.69 although both doubles lie just below their half cent. Null amounts add 0, and 0.1 + 0.2
    // - 0.3 prints 0.00 with no binary leftover.
    void total_data() {
        QTest::addColumn<QVariantList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::newRow("none") << QVariantList{} << "0.00";
        QTest::newRow("empty amounts count 0") << QVariantList{QVariant(), 12.5, QVariant()} << "12.50";
        QTest::newRow("plus and minus five") << QVariantList{5.0, -5.0} << "0.00";
        QTest::newRow("binary fractions") << QVariantList{0.1, 0.2} << "0.30";
        QTest::newRow("many cents") << QVariantList{0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01} << "0.07";
        QTest::newRow("negative") << QVariantList{-30.0, 10.25} << "-19.75";
        QTest::newRow("large") << QVariantList{1234567.89, 0.01} << "1234567.90";
        QTest::newRow("tiny negative rest") << QVariantList{0.1, 0.2, -0.3} << "0.00";
        // Each line counts as it shows, to the cent: the lines printed and listed add up to the total.
        QTest::newRow("beyond the cents") << QVariantList{10.004, 10.004} << "20.00";
        QTest::newRow("half cents") << QVariantList{1.005, 2.675} << "3.69";
    }
    void total() {
        QFETCH(QVariantList, amounts);
        QFETCH(QString, total);
        // The total is compared as formatted text, so the rounding and the two-decimal formatting
        // are both under test.
        QCOMPARE(amountText(settlementTotal(linesOf(amounts))), total);
    }

    // With save disabled the bill stops with no message. When both the partner and the lines are
    // missing, the partner message wins, and whitespace alone counts as no partner. An income or
    // expense bill without a name gets its own message. A bad kind stops with no message but sets
    // focusKind. A total of 0.00 is refused even with lines, a negative total passes, and a line
    // beyond 99999999.99 in either sign is refused with its 1-based line number.
    void checks_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QVariantList>("amounts");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<SettlementStatus>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("focusKind");
        const auto stopped = SettlementStatus::Stopped, refused = SettlementStatus::Refused;
        const QVariantList hundred{100.0};
        QTest::newRow("ready") << "收款单"
                               << "客户"
                               << "张三" << hundred << true << true << stopped << "" << false;
        QTest::newRow("no partner") << "收款单"
                                    << "客户"
                                    << "  " << hundred << true << false << refused << "请选择往来单位"
                                    << false;
        QTest::newRow("no type") << "费用单"
                                 << ""
                                 << "" << hundred << true << false << refused << "请选择收支类型" << false;
        QTest::newRow("no partner before no lines")
            << "付款单"
            << "供应商"
            << "" << QVariantList{} << true << false << refused << "请选择往来单位" << false;
        QTest::newRow("no lines") << "收款单"
                                  << "客户"
                                  << "张三" << QVariantList{} << true << false << refused << kNoAmountMessage
                                  << false;
        QTest::newRow("total 0.00") << "收款单"
                                    << "客户"
                                    << "张三" << QVariantList{5.0, -5.0} << true << false << refused
                                    << kNoAmountMessage << false;
        QTest::newRow("saved already") << "收入单"
                                       << ""
                                       << "房租" << hundred << false << false << stopped << "" << false;
        QTest::newRow("no kind") << "收款单"
                                 << "客"
                                 << "张三" << hundred << true << false << stopped << "" << true;
        QTest::newRow("income bill has no kind")
            << "收入单"
            << ""
            << "房租" << hundred << true << true << stopped << "" << false;
        QTest::newRow("negative total")
            << "付款单"
            << "客户"
            << "张三" << QVariantList{-20.0} << true << true << stopped << "" << false;
        // A bill line's bound, either sign; the line is named.
        QTest::newRow("largest amount")
            << "收款单"
            << "客户"
            << "张三" << QVariantList{99999999.99} << true << true << stopped << "" << false;
        QTest::newRow("oversized amount") << "收款单"
                                          << "客户"
                                          << "张三" << QVariantList{50.0, 100000000.0} << true << false
                                          << refused << "第2行的金额过大，请重输。" << false;
        QTest::newRow("oversized negative amount") << "费用单"
                                                   << ""
                                                   << "房租" << QVariantList{-5000000000.0} << true << false
                                                   << refused << "第1行的金额过大，请重输。" << false;
    }
    // A null result means the bill passes; otherwise status, message and focus flag are compared.
    // The bill has no date or number, and the passing rows show that the checks need neither.
    void checks() {
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(QString, partner);
        QFETCH(QVariantList, amounts);
        QFETCH(bool, saveEnabled);
        QFETCH(bool, passes);
        QFETCH(SettlementStatus, status);
        QFETCH(QString, message);
        QFETCH(bool, focusKind);
        SettlementBill bill;
        bill.type = settlementTypeByCaption(caption);
        bill.partnerKind = kind;
        bill.partner = partner;
        bill.lines = linesOf(amounts);
        const std::optional<SettlementOutcome> stop = checkSettlement(bill, saveEnabled);
        QCOMPARE(!stop.has_value(), passes);
        if (stop) {
            QCOMPARE(stop->status, status);
            QCOMPARE(stop->message, message);
            QCOMPARE(stop->focusKind, focusKind);
        }
    }

    // The title is the shop name followed by the caption in square brackets; with an empty name
    // only the bracketed caption remains.
    void printTitle() {
        QCOMPARE(settlementPrintTitle(QStringLiteral("好又多超市"),
                                      *settlementTypeByCaption(QStringLiteral("付款单"))),
                 QStringLiteral("好又多超市[付款单]"));
        QCOMPARE(settlementPrintTitle(QString(), *settlementTypeByCaption(QStringLiteral("收入单"))),
                 QStringLiteral("[收入单]"));
    }
};

KV_TEST_CORE(TestSettlementRules)
#include "tst_settlementrules.moc"
