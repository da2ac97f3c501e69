/*
 * Checks and saves a settlement bill inside one client transaction. checkSettlement decides every
 * refusal before the server is asked. The save then works on a copy: it takes the numbers, appends
 * the lines, posts the balance and a ledger row for a partner bill, adds the total to the day row
 * and records the attempt, then commits. A DataError returns a status and leaves the window's bill
 * unchanged but for its attempt; success copies the numbers and balances back.
 */
#include "backoffice/settlement/core/settlementsave.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/linearithmetic.h"
#include "rules/bills/partnerbalance.h"
#include "rules/bills/postingdaysums.h"
#include "rules/bills/postingnumbers.h"
#include "rules/bills/postingvalues.h"
#include "rules/bills/saveattempt.h"

#include <cmath>

namespace Kavrel {

using Platform::FieldType;

namespace {

QVariant textOrNull(const QString& text) {
    // Empty texts are stored as NULL rather than "".
    return text.isEmpty() ? QVariant() : QVariant(text);
}

Rules::PartnerLedger ledgerOf(const QString& kind) {
    // Any kind other than kCustomerKind maps to the supplier ledger.
    return kind == kCustomerKind ? Rules::PartnerLedger::Customer : Rules::PartnerLedger::Supplier;
}

// The bill as the shared postings take it: type, kind, partner, date and running number.
Rules::BillHeader headerOf(const SettlementBill& bill) {
    Rules::BillHeader header;
    header.billType = bill.type->caption;
    header.partnerKind = bill.partnerKind;
    header.partner = bill.partner;
    header.billDate = bill.billDate;
    header.partnerNumber = bill.partnerNumber;
    return header;
}

void appendLines(Rules::PostingSql& sql, const SettlementBill& bill) {
    const SettlementLineTable& table = settlementLineTable(bill.type->family);
    const bool partner = table.storesPartnerKind;
    Rules::RowsToAppend rows;
    rows.table = table.table;
    // Field order must match the value list below: 日期, 单号, 客户单号, item, 金额, 备注, 客户名, 单据类型, and 客户类型
    // only when the table stores a kind.
    for (const QString& column :
         {QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("客户单号"), table.itemColumn})
        rows.addField(column, FieldType::Text);
    rows.addField(QStringLiteral("金额"), FieldType::Float);
    for (const QString& column :
         {QStringLiteral("备注"), QStringLiteral("客户名"), QStringLiteral("单据类型")})
        rows.addField(column, FieldType::Text);
    if (partner)
        rows.addField(QStringLiteral("客户类型"), FieldType::Text);
    const QString date = Rules::billDateText(bill.billDate);
    // 客户单号 holds the partner's running number as text in a partner table and NULL otherwise.
    const QVariant partnerNumber = partner ? QVariant(QString::number(bill.partnerNumber)) : QVariant();
    for (const SettlementLine& line : bill.lines) {
        QVariantList values{date,
                            bill.billNumber,
                            partnerNumber,
                            textOrNull(line.item),
                            line.amount.isNull() ? QVariant() : QVariant(lineAmount(line)),
                            textOrNull(line.remark),
                            bill.partner,
                            bill.type->caption};
        if (partner)
            values << bill.partnerKind;
        rows.rows.append(values);
    }
    sql.append(table.provider, rows);
}

// PostCustomerPayment / PostSupplierPayment: a receipt from a customer and a payment to a supplier
// lower the balance and raise the received (paid) total; the two reverse bills do the opposite.
void postPartner(Rules::PostingSql& sql, SettlementBill& bill, double total) {
    const Rules::PartnerLedger ledger = ledgerOf(bill.partnerKind);
    // True for an incoming bill with a customer or an outgoing one with a supplier; those pass
    // total as it is, the others negate it, e.g. an incoming bill with a supplier posts -total.
    const bool settles = bill.type->incoming == (bill.partnerKind == kCustomerKind);
    const Rules::PartnerBalances after =
        Rules::postPartnerPayment(sql, ledger, bill.partner, settles ? total : -total);
    const Rules::BillHeader header = headerOf(bill);
    Rules::appendLedgerRow(sql, ledger, header, bill.billNumber, QString::number(header.partnerNumber), total,
                           total, Rules::StoredBalances::of(after));
    // The balances written into the ledger row are also copied to the bill for the balance boxes.
    bill.previousBalance = after.f4;
    bill.balance = after.f5;
}

void addToDay(Rules::PostingSql& sql, const SettlementBill& bill, double total) {
    const bool partner = bill.type->family == SettlementFamily::Partner;
    Rules::DayRow row{Rules::billDayText(bill.billDate),
                      partner ? QStringLiteral("往来单位") : QStringLiteral("收支类型"),
                      bill.partner,
                      {}};
    // 客户类型 goes only into a day row that does not exist yet.
    if (partner)
        row.newRowColumns = {{QStringLiteral("客户类型"), bill.partnerKind}};
    Rules::addToDayRow(sql, row, {{bill.type->dayColumn, total}});
}

bool isNoSuchPartner(const QString& message) {
    // A DataError whose text equals the not-found message of either partner table means the
    // partner is gone.
    for (const QString& kind : {kCustomerKind, kSupplierKind})
        if (message == Rules::noSuchPartnerMessage(*Rules::partnerTableFor(kind)))
            return true;
    return false;
}

} // namespace

QString oversizedAmountMessage(int line) {
    return QStringLiteral("第%1行的金额过大，请重输。").arg(line);
}

std::optional<SettlementOutcome> checkSettlement(const SettlementBill& bill, bool saveEnabled) {
    const bool partner = bill.type->family == SettlementFamily::Partner;
    // Checked before saveEnabled, so a missing choice is reported even when saving is off.
    if (bill.partner.trimmed().isEmpty())
        return SettlementOutcome{SettlementStatus::Refused, partner ? QStringLiteral("请选择往来单位")
                                                                    : QStringLiteral("请选择收支类型")};
    if (!saveEnabled)
        return SettlementOutcome{};
    // Said, not passed over: lines typed before the partner was chosen went with the choice, and a 保存
    // that did nothing without a word left the clerk believing the payment stored.
    // What no bill line of a goods bill may hold either: a slip of the keys that would move a balance by
    // billions.
    for (qsizetype line = 0; line < bill.lines.size(); ++line)
        if (!(std::abs(lineAmount(bill.lines[line])) <= Rules::kMostLineMoney))
            return SettlementOutcome{SettlementStatus::Refused, oversizedAmountMessage(int(line) + 1)};
    // Compared through the shown text, so a total that rounds to zero counts as no amount;
    // amountText never yields "-0.00".
    if (bill.lines.isEmpty() || amountText(settlementTotal(bill.lines)) == QLatin1String("0.00"))
        return SettlementOutcome{SettlementStatus::Refused, kNoAmountMessage};
    // An unknown partner kind stops without a message, before the server is asked.
    if (partner && !isPartnerKind(bill.partnerKind))
        return SettlementOutcome{SettlementStatus::Stopped, QString(), true};
    return std::nullopt;
}

SettlementOutcome saveSettlement(Platform::AppServer& server, SettlementBill& bill, bool saveEnabled) {
    if (std::optional<SettlementOutcome> stop = checkSettlement(bill, saveEnabled))
        return *stop;
    // Kept by the bill the window holds, whatever comes of the save: a failure that took the connection
    // with it is asked about by it.
    if (bill.attempt.isEmpty())
        bill.attempt = Rules::newSaveAttempt();
    // The caller's bill is replaced only after the commit, so a failure leaves its numbers and
    // balances as they were.
    SettlementBill saved = bill;
    if (saved.type->family != SettlementFamily::Partner)
        saved.partnerKind.clear();
    const double total = settlementTotal(saved.lines);
    Rules::PostingSql sql(server);
    try {
        Platform::ClientTransaction transaction(server);
        Rules::PostingRule numbering;
        numbering.billType = saved.type->caption;
        numbering.prefix = saved.type->prefix;
        numbering.counter = saved.type->counter;
        const Rules::BillNumbers numbers = Rules::takeBillNumbers(sql, headerOf(saved), numbering);
        saved.billNumber = numbers.billNumber;
        // A bill without a partner number records 0.
        saved.partnerNumber = numbers.partnerNumber.value_or(0);
        appendLines(sql, saved);
        if (saved.type->family == SettlementFamily::Partner)
            postPartner(sql, saved, total);
        addToDay(sql, saved, total);
        // Recorded inside the same transaction as the bill, so the attempt is stored together with
        // the bill's rows.
        Rules::recordSaveAttempt(sql, saved.attempt, saved.billNumber,
                                 numbers.partnerNumber ? QVariant(*numbers.partnerNumber) : QVariant(),
                                 QVariant());
        transaction.commit();
    } catch (const Platform::DataError& e) {
        // Only DataError is caught; a missing partner is a refusal, any other error a failure.
        return {isNoSuchPartner(e.message()) ? SettlementStatus::Refused : SettlementStatus::Failed,
                e.message()};
    }
    bill = saved;
    return {SettlementStatus::Saved, QString()};
}

} // namespace Kavrel
