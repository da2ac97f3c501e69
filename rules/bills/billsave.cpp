#include "rules/bills/billsave.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/memberpoints.h"
#include "rules/bills/partnerbalance.h"
#include "rules/bills/postingdaysums.h"
#include "rules/bills/postingnumbers.h"
#include "rules/bills/postingrows.h"
#include "rules/bills/stockmovement.h"

namespace Rules {

using Platform::DataError;

namespace {

// The partner named on a bill of kind 客户 or 供应商 must exist before anything is saved.
std::optional<SaveOutcome> checkPartner(PostingSql& sql, const BillHeader& header) {
    const std::optional<PartnerTable> t = partnerTableFor(header.partnerKind);
    if (!t)
        return std::nullopt;
    const QVariantList row = sql.firstRow(
        t->provider, QStringLiteral("select %1 from %2 where %1 = ? limit 1").arg(t->nameColumn, t->table),
        {header.partner.trimmed()});
    if (!row.isEmpty())
        return std::nullopt;
    return SaveOutcome{SaveStatus::Refused, noSuchPartnerMessage(*t), SaveFocus::Partner};
}

bool importsOrder(const BillHeader& header) {
    const QString order = header.importedOrder.trimmed();
    return !order.isEmpty() && order != kNoImportedOrder;
}

void markImportedOrder(PostingSql& sql, const QString& order) {
    sql.send(Providers::kOrders, QStringLiteral("update shanding set 状态 = ? where 单据号 = ?"),
             {QStringLiteral("已处理"), order});
}

// The stored lines of a reopened order go before its lines are written again.
void dropOrderLines(PostingSql& sql, const QString& order) {
    sql.call(Providers::kStock, QStringLiteral("Fact_ku"),
             {Platform::Param{QStringLiteral("@RETURN_VALUE"), Platform::FieldType::Int, 0,
                              Platform::ParamDirection::ReturnValue},
              Platform::Param{QStringLiteral("@minchen"), Platform::FieldType::Text, order},
              Platform::Param{QStringLiteral("@dianliexin"), Platform::FieldType::Text,
                              QStringLiteral("dingdandiao")}});
}

// The bill's number and the partner's running number, written into the header.
BillNumbers numberBill(PostingSql& sql, BillHeader& h, const PostingRule& rule) {
    const BillNumbers numbers = takeBillNumbers(sql, h, rule);
    h.billNumber = numbers.billNumber;
    h.partnerNumber = numbers.partnerNumber.value_or(0);
    return numbers;
}

// The writes go out with the save's one read of what they stored (the numbers, the balances, whether the
// day's row is there); what depends on it goes with the commit. The rows that other saves share are taken
// in one order, so that two saves never each hold what the other waits for: the goods' rows, the
// counters' row (as late as may be: every numbered save waits for it), the partner's row, the day's row,
// the card. The counters' row also guards the check of the day's row before it is made.
void postBill(PostingSql& sql, BillDocument& bill, const PostingRule& rule) {
    BillHeader& h = bill.header;
    if (rule.stock)
        postStockMovement(sql, bill, rule);
    const NumberDraw draw = drawBillNumbers(sql, h, rule);
    const bool ledger = rule.ledger != PartnerLedger::None;
    const std::optional<BalanceMove> move =
        ledger ? std::optional(sendPartnerLedger(sql, h, rule)) : std::nullopt;
    QList<std::pair<QString, Platform::BoundQuery>> reads;
    const std::optional<Platform::BoundQuery> numberRead = draw.read();
    if (numberRead)
        reads.append({Providers::kCounters, *numberRead});
    if (move)
        reads.append({move->table.provider, move->read});
    const std::optional<Platform::BoundQuery> dayRead = dayRowRead(h, rule.daySums);
    if (dayRead)
        reads.append({Providers::kDaySums, *dayRead});
    const QList<QVariantList> rows = sql.firstRows(reads);
    qsizetype read = 0;

    const BillNumbers numbers = draw.numbers(numberRead ? rows.value(read++) : QVariantList());
    h.billNumber = numbers.billNumber;
    h.partnerNumber = numbers.partnerNumber.value_or(0);
    if (move) {
        const PartnerBalances after = move->balances(rows.value(read++));
        h.balance = after.f5;
        appendPartnerLedger(sql, h, rule, h.billNumber, after);
    }
    if (rule.history)
        sql.append(Providers::kHistory,
                   historyRows(bill, rule, {h.billNumber, numbers.partnerNumber, h.balance}));
    postDaySums(sql, h, rule.daySums, dayRead && !rows.value(read).isEmpty());
    postMemberPoints(sql, h, rule.points, h.billNumber);
    if (importsOrder(h))
        markImportedOrder(sql, h.importedOrder.trimmed());
}

// The goods' rows before the counters' row, as a bill takes them.
void postOrder(PostingSql& sql, BillDocument& bill, const PostingRule& rule) {
    BillHeader& h = bill.header;
    if (rule.stock)
        postStockMovement(sql, bill, rule);
    const BillNumbers numbers = numberBill(sql, h, rule);
    if (h.reopenedOrder)
        dropOrderLines(sql, h.billNumber);
    sql.append(Providers::kOrders, orderRows(bill, {h.billNumber, numbers.partnerNumber, h.balance}));
}

// A partner or card that went away after the checks refuses the save as the checks do.
SaveFocus focusFor(const QString& message) {
    for (const char* kind : {"客户", "供应商"})
        if (message == noSuchPartnerMessage(*partnerTableFor(QString::fromUtf8(kind))))
            return SaveFocus::Partner;
    return message == kNoSuchCardMessage ? SaveFocus::Card : SaveFocus::None;
}

} // namespace

SaveOutcome saveBill(Platform::AppServer& server, BillDocument& bill, bool saveEnabled,
                     const BeforePosting& beforePosting, const AlsoPost& alsoPost) {
    const PostingRule* rule = postingRuleFor(bill.header.billType);
    if (!rule)
        return {};
    PostingSql sql(server);
    try {
        if (std::optional<SaveOutcome> refused = checkPartner(sql, bill.header))
            return *refused;
        if (bill.header.partner.trimmed().isEmpty() || bill.lines.isEmpty() || !saveEnabled)
            return {};
        if (beforePosting)
            beforePosting(bill);

        // The rows of one save carry one moment.
        BillDocument posted = bill;
        posted.header.billDate.setTime(QTime::currentTime());
        Platform::ClientTransaction transaction(server);
        if (rule->branch == SaveBranch::Order)
            postOrder(sql, posted, *rule);
        else
            postBill(sql, posted, *rule);
        if (alsoPost)
            alsoPost(sql, posted);
        transaction.commit();

        posted.header.importedOrder = kNoImportedOrder;
        posted.header.reopenedOrder = false;
        bill.header = posted.header;
        return {SaveStatus::Saved, QString(), SaveFocus::None};
    } catch (const DataError& e) {
        return {SaveStatus::Failed, e.message(), focusFor(e.message())};
    }
}

} // namespace Rules
