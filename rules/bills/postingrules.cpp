/*
 * Holds the fixed table of posting rules, one for each bill type, and the helpers that format bill
 * numbers. rule() and order() fill a PostingRule with defaults, makeRules() lists the types, and
 * postingRuleFor builds that list once and looks a type up in it. A bill number is the date as
 * yyyyMMdd, then the type's prefix, then the counter padded to five digits. billNumberText builds
 * it in C++ and billNumberSql builds it in SQL.
 */
#include "rules/bills/postingrules.h"

#include <QList>

namespace Rules {

namespace {

PostingRule rule(const char* type, const char* prefix, const char* counter, bool stock, PartnerLedger ledger,
                 BalanceRule balance, DaySums daySums, MemberPoints points) {
    PostingRule r;
    r.billType = QString::fromUtf8(type);
    r.prefix = QString::fromUtf8(prefix);
    r.counter = QString::fromUtf8(counter);
    r.stock = stock;
    // Stock moves by the bill's own type unless a rule overrides it, as the inpatient list does.
    r.stockMode = r.billType;
    r.ledger = ledger;
    r.balance = balance;
    r.history = true;
    r.daySums = daySums;
    r.points = points;
    return r;
}

PostingRule order(const char* type, const char* prefix, const char* counter, bool stock,
                  bool advancesPartnerNumber) {
    // Orders post no partner ledger, day sums or points, and write no history rows.
    PostingRule r = rule(type, prefix, counter, stock, PartnerLedger::None, BalanceRule::Sale, DaySums::None,
                         MemberPoints::None);
    r.branch = SaveBranch::Order;
    r.history = false;
    r.advancesPartnerNumber = advancesPartnerNumber;
    return r;
}

QList<PostingRule> makeRules() {
    using L = PartnerLedger;
    using B = BalanceRule;
    using D = DaySums;
    using P = MemberPoints;
    // Types that name the same counter column draw from one shared sequence; for example, both JH
    // types use i5.
    QList<PostingRule> rules{
        rule("销售单", "XS", "i1", true, L::Customer, B::Sale, D::Sales, P::Earn),
        rule("批发销售单", "PX", "i4", true, L::Customer, B::Sale, D::Sales, P::Earn),
        rule("维修单", "WS", "i16", true, L::Customer, B::Sale, D::Sales, P::Earn),
        rule("销售退货单", "XT", "i2", true, L::Customer, B::Return, D::SalesReturn, P::Refund),
        rule("进货单", "JH", "i5", true, L::Supplier, B::Sale, D::Purchase, P::JournalOnly),
        rule("进货定价单", "JH", "i5", false, L::Supplier, B::Sale, D::Purchase, P::JournalOnly),
        rule("进货退货单", "JT", "i6", true, L::Supplier, B::Return, D::PurchaseReturn, P::JournalOnly),
        rule("报损单", "BS", "i8", true, L::None, B::Sale, D::KeyOnly, P::JournalOnly),
        rule("盘点单", "PD", "i9", true, L::None, B::Sale, D::KeyOnly, P::JournalOnly),
        rule("调拔单", "PD", "i9", true, L::None, B::Sale, D::KeyOnly, P::JournalOnly),
        // The till posts its own points step: the system card, gift points, the tender in the journal.
        rule("Pos销售", "SX", "i14", true, L::Customer, B::Sale, D::Sales, P::None),
        rule("Pos退货", "ST", "i15", true, L::Customer, B::Return, D::SalesReturn, P::None),
        order("销售订单", "XD", "i3", false, false),
        order("采购订单", "CD", "i7", false, false),
        order("进货待定价单", "CD", "i7", true, true),
    };
    // This loop runs before the two rules appended below, so it does not set tillTotals on them.
    for (PostingRule& r : rules)
        r.tillTotals = r.billType.startsWith(QLatin1String("Pos"));
    // The price adjustment has no number and no history; its lines set the goods' prices.
    PostingRule adjustment = rule("调价单", "", "", true, L::None, B::Sale, D::None, P::JournalOnly);
    adjustment.history = false;
    rules.append(adjustment);
    // The inpatient fee list is numbered and moves stock as a sale, without partner ledger or points.
    PostingRule inpatient = rule("住院清单", "XS", "i1", true, L::None, B::Sale, D::KeyOnly, P::None);
    inpatient.stockMode = QStringLiteral("销售单");
    rules.append(inpatient);
    return rules;
}

} // namespace

const PostingRule* postingRuleFor(const QString& billType) {
    // The list is built on the first call only. The returned pointer refers into this static list
    // and stays valid afterwards; an unknown type gives nullptr.
    static const QList<PostingRule> rules = makeRules();
    for (const PostingRule& r : rules)
        if (r.billType == billType)
            return &r;
    return nullptr;
}

QString billNumberText(const QDate& date, const QString& prefix, qint64 counter) {
    return billNumberHead(date, prefix) + billCounterText(counter);
}

QString billNumberHead(const QDate& date, const QString& prefix) {
    return date.toString(QStringLiteral("yyyyMMdd")) + prefix;
}

QString billNumberSql(const QString& counter) {
    // This applies the same padding as billCounterText, in SQL: 42 becomes 100042 with its first
    // character dropped, which is 00042. From 100000 up the counter is written as it is. The ?
    // takes the head from billNumberHead.
    return QStringLiteral("? || case when %1 < 100000 then substr(cast(100000 + %1 as text), 2) "
                          "else cast(%1 as text) end")
        .arg(counter);
}

QString billCounterText(qint64 counter) {
    // The counter is padded with zeros to a minimum width of 5: 42 gives 00042, and 123456 stays
    // 123456.
    return QStringLiteral("%1").arg(counter, 5, 10, QLatin1Char('0'));
}

} // namespace Rules
