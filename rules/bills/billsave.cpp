#include "rules/bills/billsave.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/billtypes.h"
#include "rules/bills/linearithmetic.h"
#include "rules/bills/linesigns.h"
#include "rules/bills/memberpoints.h"
#include "rules/bills/partnerbalance.h"
#include "rules/bills/postingdaysums.h"
#include "rules/bills/postingnumbers.h"
#include "rules/bills/postingrows.h"
#include "rules/bills/postingvalues.h"
#include "rules/bills/saveattempt.h"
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
        {Platform::TrimBlanks(header.partner)});
    if (!row.isEmpty())
        return std::nullopt;
    return SaveOutcome{SaveStatus::Refused, noSuchPartnerMessage(*t), SaveFocus::Partner, {}};
}

// A discount above what the lines come to would store a bill of less than nothing and a balance owed to
// the customer.
std::optional<SaveOutcome> checkDiscount(const BillDocument& bill) {
    double amount = 0;
    for (const BillLine& line : bill.lines)
        amount += roundCents(line.amount);
    if (!DiscountAboveAmount(bill.header.discountAmount, amount))
        return std::nullopt;
    return SaveOutcome{SaveStatus::Refused, kDiscountAboveAmountMessage, SaveFocus::Discount, {}};
}

SaveOutcome refusedLine(const QString& message, int line, const QString& field) {
    SaveOutcome outcome{SaveStatus::Refused, message, SaveFocus::Lines, {}};
    outcome.line = line;
    outcome.field = field;
    return outcome;
}

// A line beyond what a shop types; the message names its goods.
std::optional<SaveOutcome> checkLineSizes(const BillDocument& bill) {
    for (int row = 0; row < bill.lines.size(); ++row) {
        const BillLine& line = bill.lines[row];
        if (const std::optional<QString> value = OversizedLineValue(line.quantity, line.price, line.amount))
            return refusedLine(OversizedLineMessage(Platform::TrimBlanks(line.name), *value), row,
                               *value == QLatin1String("数量") ? QStringLiteral("领取数量") : *value);
    }
    return std::nullopt;
}

// A line of a sale, a purchase or an order at a quantity of 0 or below, or a price below 0.
std::optional<SaveOutcome> checkLineSigns(const BillDocument& bill) {
    const std::optional<LineSignRefusal> refusal = FindLineSignRefusal(bill.header.billType, bill.lines);
    if (!refusal)
        return std::nullopt;
    return refusedLine(refusal->message, refusal->line, refusal->field);
}

// A transfer into the warehouse it leaves moves nothing and would only write history. The target box keeps
// the last warehouse used, so a new transfer may open that way.
std::optional<SaveOutcome> checkTransfer(const BillHeader& header) {
    const BillType* type = BillTypeNamed(header.billType);
    if (!type || !type->targetWarehouse ||
        Platform::TrimBlanks(header.warehouse) != Platform::TrimBlanks(header.targetWarehouse))
        return std::nullopt;
    return SaveOutcome{SaveStatus::Refused, kSameWarehouseMessage, SaveFocus::TargetWarehouse, {}};
}

bool importsOrder(const BillHeader& header) {
    const QString order = Platform::TrimBlanks(header.importedOrder);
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

// What the save learns when it commits: the numbers drawn, the partner's balance after the bill and a
// stock-take's books.
struct Drawn {
    NumberDraw draw;
    StoredNumbers numbers;
    std::optional<std::pair<BalanceMove, LaterRow>> balances;
    StockTakeBooks books;
};

// The bill's writes all go with the commit, in one order, the values they draw read among them on the
// server: the rows that other saves share are held only while the server runs the commit's batch. They
// are taken in one order, so that two saves never each hold what the other waits for: the goods' rows
// (the server holds those of the batch first, in an order of its own), the counters' row (as late as may be:
// every numbered save waits for it), the partner's row, the day's row, the card. The counters' row also
// guards the day's row before it is made.
Drawn postBill(PostingSql& sql, BillDocument& bill, const PostingRule& rule, const QVariantList& level) {
    BillHeader& h = bill.header;
    StockTakeBooks books;
    if (rule.stock)
        books = postStockMovement(sql, bill, rule);
    // The history rows, the longest write of a save, go in before the shared rows are taken, under a number
    // of their own, and take the bill's number once it is drawn: every numbered save waits while another
    // holds the counters' row. One order on every database, so that what passes where writers take turns
    // passes where they write side by side.
    const QString interim = interimBillNumber();
    if (rule.history)
        sql.append(Providers::kHistory, historyRows(bill, rule, {interim, QVariant(), QVariant()}));
    std::optional<BalanceMove> move;
    if (rule.ledger != PartnerLedger::None)
        move = partnerLedgerMove(h, rule);
    Drawn drawn{drawBillNumbers(sql, h, rule, move ? &*move : nullptr), {}, std::nullopt, books};
    if (move && !drawn.draw.movedBalances())
        move->send(sql);
    drawn.numbers = drawn.draw.later(sql);
    const StoredNumbers& n = drawn.numbers;
    QVariant balance = roundCents(h.balance);
    if (move) {
        const StoredBalances after = move->later(sql);
        drawn.balances = {*move, *after.read};
        appendPartnerLedger(sql, h, rule, n.billNumber, n.partnerNumberText, after);
        balance = after.f5InCents;
    }
    if (rule.history)
        renumberHistoryRows(sql, interim, {n.billNumber, n.partnerNumber, balance});
    postDaySums(sql, h, rule.daySums);
    postMemberPoints(sql, h, rule.points, level, n.billNumber);
    if (importsOrder(h))
        markImportedOrder(sql, Platform::TrimBlanks(h.importedOrder));
    recordSaveAttempt(sql, h.attempt, n.billNumber, n.partnerNumber, balance);
    return drawn;
}

// The goods' rows before the counters' row, as a bill takes them.
void postOrder(PostingSql& sql, BillDocument& bill, const PostingRule& rule) {
    BillHeader& h = bill.header;
    if (rule.stock)
        postStockMovement(sql, bill, rule);
    const BillNumbers numbers = takeBillNumbers(sql, h, rule);
    h.billNumber = numbers.billNumber;
    h.partnerNumber = numbers.partnerNumber.value_or(0);
    if (h.reopenedOrder)
        dropOrderLines(sql, h.billNumber);
    const QVariant partnerNumber =
        numbers.partnerNumber ? QVariant(qint64(*numbers.partnerNumber)) : QVariant();
    sql.append(Providers::kOrders, orderRows(bill, {h.billNumber, partnerNumber, roundCents(h.balance)}));
    recordSaveAttempt(sql, h.attempt, h.billNumber, partnerNumber, roundCents(h.balance));
}

// The bill after the commit: the numbers, the balance and the books as stored.
void storeDrawn(const Platform::AppServer& server, BillDocument& bill, const Drawn& drawn) {
    drawn.books.store(server, bill.lines);
    BillHeader& h = bill.header;
    const BillNumbers numbers =
        drawn.draw.numbers(drawn.numbers.read ? drawn.numbers.read->row(server) : QVariantList());
    h.billNumber = numbers.billNumber;
    h.partnerNumber = numbers.partnerNumber.value_or(0);
    if (drawn.balances)
        h.balance = drawn.balances->first.balances(drawn.balances->second.row(server)).f5;
}

// A partner or card that went away after the checks refuses the save as the checks do.
SaveFocus focusFor(const QString& message) {
    for (const char* kind : {"客户", "供应商"})
        if (message == noSuchPartnerMessage(*partnerTableFor(QString::fromUtf8(kind))))
            return SaveFocus::Partner;
    for (const char* state : {"未开通", "作废", "过期"})
        if (message == cardStateRefusal(QString::fromUtf8(state)))
            return SaveFocus::Card;
    return message == kNoSuchCardMessage ? SaveFocus::Card : SaveFocus::None;
}

} // namespace

SaveOutcome saveBill(Platform::AppServer& server, BillDocument& bill, bool saveEnabled,
                     const BeforePosting& beforePosting, const AlsoPost& alsoPost) {
    const PostingRule* rule = postingRuleFor(bill.header.billType);
    if (!rule)
        return {};
    PostingSql sql(server);
    QDateTime moment;
    const QString attempt = bill.header.attempt.isEmpty() ? newSaveAttempt() : bill.header.attempt;
    try {
        if (std::optional<SaveOutcome> refused = checkPartner(sql, bill.header))
            return *refused;
        if (Platform::TrimBlanks(bill.header.partner).isEmpty() || bill.lines.isEmpty() || !saveEnabled)
            return {};
        if (std::optional<SaveOutcome> refused = checkTransfer(bill.header))
            return *refused;
        if (std::optional<SaveOutcome> refused = checkDiscount(bill))
            return *refused;
        if (std::optional<SaveOutcome> refused = checkLineSizes(bill))
            return *refused;
        if (std::optional<SaveOutcome> refused = checkLineSigns(bill))
            return *refused;
        if (beforePosting && !beforePosting(bill))
            return {};

        // Read before the transaction begins: the rows a save shares are held from its begin or its first
        // write on, depending on the database.
        const QVariantList level = cardLevel(sql, bill.header, rule->points);
        if (alsoPost.read)
            alsoPost.read(sql, bill);

        // The rows of one save carry one moment.
        BillDocument posted = bill;
        posted.header.billDate.setTime(QTime::currentTime());
        posted.header.attempt = attempt;
        moment = posted.header.billDate;
        Platform::ClientTransaction transaction(server);
        if (rule->branch == SaveBranch::Order) {
            postOrder(sql, posted, *rule);
            if (alsoPost.post)
                alsoPost.post(sql, posted, posted.header.billNumber);
            transaction.commit();
        } else {
            const Drawn drawn = postBill(sql, posted, *rule, level);
            if (alsoPost.post)
                alsoPost.post(sql, posted, drawn.numbers.billNumber);
            transaction.commit();
            storeDrawn(server, posted, drawn);
        }

        posted.header.importedOrder = kNoImportedOrder;
        posted.header.reopenedOrder = false;
        bill.header = posted.header;
        bill.lines = posted.lines;
        return {SaveStatus::Saved, QString(), SaveFocus::None, moment, attempt};
    } catch (const DataError& e) {
        return {SaveStatus::Failed, e.message(), focusFor(e.message()), moment,
                moment.isValid() ? attempt : QString()};
    }
}

} // namespace Rules
