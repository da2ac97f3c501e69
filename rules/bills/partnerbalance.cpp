/*
 * Maps the customer and supplier kinds to their partner and ledger tables, and builds the relative
 * updates of a partner's five balance columns. A BalanceMove carries one update and the read of
 * the balances after it. movedBalances sends the update and waits for the read at once, while a
 * save can send the move itself and collect the read later through later(). The ledger row
 * appended afterwards records the bill's amounts with the balances after the move. A partner
 * without a row surfaces as DataError with its kind's message; no row is ever inserted.
 */
#include "rules/bills/partnerbalance.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/dataerror.h"
#include "rules/bills/postingvalues.h"

namespace Rules {

using Platform::FieldType;

// Only "客户" and "供应商" have a partner table; any other kind gives none.
std::optional<PartnerTable> partnerTableFor(const QString& partnerKind) {
    if (partnerKind == QStringLiteral("客户"))
        return PartnerTable{QStringLiteral("neibuzenyuan"), QStringLiteral("姓名"),
                            QStringLiteral("客户单号"), Providers::kCustomers};
    if (partnerKind == QStringLiteral("供应商"))
        return PartnerTable{QStringLiteral("gonyinshan"), QStringLiteral("供应商名称"),
                            QStringLiteral("供应商单号"), Providers::kSuppliers};
    return std::nullopt;
}

// This overload goes through the kind strings, so both overloads give the same table for a ledger.
std::optional<PartnerTable> partnerTableFor(PartnerLedger ledger) {
    switch (ledger) {
    case PartnerLedger::Customer:
        return partnerTableFor(QStringLiteral("客户"));
    case PartnerLedger::Supplier:
        return partnerTableFor(QStringLiteral("供应商"));
    case PartnerLedger::None:
        break;
    }
    return std::nullopt;
}

std::optional<LedgerTable> ledgerTableFor(PartnerLedger ledger) {
    switch (ledger) {
    case PartnerLedger::Customer:
        return LedgerTable{QStringLiteral("kehumin"), QStringLiteral("客户名称"), QStringLiteral("此单实收")};
    case PartnerLedger::Supplier:
        return LedgerTable{QStringLiteral("gonyinshanmin"), QStringLiteral("供应商名称"),
                           QStringLiteral("此单实付")};
    case PartnerLedger::None:
        break;
    }
    return std::nullopt;
}

// Gives none in three cases: a bill type with no posting rule, a rule without a ledger, or no
// ledger row under the trimmed bill number and type. With limit 1, only one matching row is read.
std::optional<LedgerBalances> BillLedgerBalances(Platform::AppServer& server, const QString& billType,
                                                 const QString& billNumber) {
    const PostingRule* rule = postingRuleFor(billType);
    const std::optional<LedgerTable> t = rule ? ledgerTableFor(rule->ledger) : std::nullopt;
    if (!t)
        return std::nullopt;
    PostingSql sql(server);
    const QVariantList row = sql.firstRow(
        rule->ledger == PartnerLedger::Customer ? Providers::kCustomerLedger : Providers::kSupplierLedger,
        QStringLiteral("select F4, F5 from %1 where 单据编号 = ? and 单据类型 = ? limit 1").arg(t->table),
        {Platform::TrimBlanks(billNumber), billType});
    if (row.isEmpty())
        return std::nullopt;
    return LedgerBalances{row.value(0).toDouble(), row.value(1).toDouble()};
}

QString noSuchPartnerMessage(const PartnerTable& table) {
    // The message is chosen by table name, so any table other than neibuzenyuan gets the supplier
    // message.
    return table.table == QLatin1String("neibuzenyuan") ? QStringLiteral("客户名不存在，请重输。")
                                                        : QStringLiteral("供应商名不存在，请重输。");
}

namespace {

// The balance columns set by `moves` (with its values), F4 to the old F5 and F5 moved by `change`, in one
// statement, so that every right-hand side reads the old values; with the read of the balances as stored.
BalanceMove moveBalances(PartnerLedger ledger, const QString& partner, const QString& moves,
                         QVariantList values, double change) {
    // This dereference requires a Customer or Supplier ledger; PartnerLedger::None has no table.
    const PartnerTable t = *partnerTableFor(ledger);
    const QString name = Platform::TrimBlanks(partner);
    // The change goes last, matching the final placeholder of the sets string. The partner name is
    // appended only in send, for the where clause.
    values << roundCents(change);
    // For example, with F5 at 100 and a change of 30, F4 becomes 100 and F5 becomes 130. The sixth
    // column of the read is F5 rounded to the cent, which later() keeps as f5InCents.
    return {
        t,
        name,
        moves + QStringLiteral(", F4 = coalesce(F5, 0), F5 = coalesce(F5, 0) + ?"),
        values,
        // A partner stored by his box has empty balances until his first posting: they read as 0, so
        // that an empty F1 (a return as his first bill) is not taken for a partner who is not there.
        {QStringLiteral("select coalesce(F1, 0), coalesce(F2, 0), coalesce(F3, 0), coalesce(F4, 0), "
                        "coalesce(F5, 0), round(cast(coalesce(F5, 0) as numeric), 2) from %1 where %2 = ?")
             .arg(t.table, t.nameColumn),
         {name}}};
}

PartnerBalances movedBalances(PostingSql& sql, const BalanceMove& move) {
    // The update goes first, so the read through the same provider returns the balances this move
    // left.
    move.send(sql);
    return move.balances(sql.firstRow(move.table.provider, move.read.sql, move.read.values));
}

BalanceMove moveBalancesBy(PartnerLedger ledger, BalanceRule rule, const QString& partner, double due,
                           double taken) {
    // A sale with due 100 and taken 60 adds 100 to F1 and 60 to F3, and moves F5 by +40. A return
    // with due 50 and taken 20 adds 50 to F2, takes 20 from F3, and moves F5 by -30.
    const QString moves = rule == BalanceRule::Sale
                              ? QStringLiteral("F1 = coalesce(F1, 0) + ?, F3 = coalesce(F3, 0) + ?")
                              : QStringLiteral("F2 = coalesce(F2, 0) + ?, F3 = coalesce(F3, 0) - ?");
    const double change = rule == BalanceRule::Sale ? due - taken : taken - due;
    return moveBalances(ledger, partner, moves, {due, taken}, change);
}

} // namespace

void BalanceMove::send(PostingSql& sql) const {
    // The bound values are the sets' values followed by the partner name, in placeholder order.
    sql.send(table.provider,
             QStringLiteral("update %1 set %2 where %3 = ?").arg(table.table, sets, table.nameColumn),
             values + QVariantList{partner});
}

PartnerBalances BalanceMove::balances(const QVariantList& row) const {
    // No row: the update found no partner.
    if (row.isEmpty())
        throw Platform::DataError(noSuchPartnerMessage(table));
    // Only the first five columns are used; the rounded sixth column is left to later().
    return PartnerBalances{row.value(0).toDouble(), row.value(1).toDouble(), row.value(2).toDouble(),
                           row.value(3).toDouble(), row.value(4).toDouble()};
}

StoredBalances StoredBalances::of(const PartnerBalances& b) {
    // Without a read, the value to the cent is rounded here instead of by the database.
    return {b.f1, b.f2, b.f3, b.f4, b.f5, roundCents(b.f5), std::nullopt};
}

StoredBalances BalanceMove::later(PostingSql& sql) const {
    // The missing-partner message goes with the read, so the save fails at its round trip when the
    // update found no row.
    const LaterRow row = sql.readLater(table.provider, read, noSuchPartnerMessage(table));
    return {row.value(0), row.value(1), row.value(2), row.value(3), row.value(4), row.value(5), row};
}

PartnerBalances postPartnerBalance(PostingSql& sql, PartnerLedger ledger, BalanceRule rule,
                                   const QString& partner, double due, double taken) {
    return movedBalances(sql, moveBalancesBy(ledger, rule, partner, due, taken));
}

PartnerBalances postPartnerPayment(PostingSql& sql, PartnerLedger ledger, const QString& partner,
                                   double paid) {
    // The payment is rounded once, so F3 and F5 move by the same figure: 50 paid adds 50 to F3 and
    // takes 50 from F5.
    const double amount = roundCents(paid);
    return movedBalances(
        sql, moveBalances(ledger, partner, QStringLiteral("F3 = coalesce(F3, 0) + ?"), {amount}, -amount));
}

BalanceMove partnerLedgerMove(const BillHeader& header, const PostingRule& rule) {
    // The total and the amount received, rounded to the cent, become the amounts due and taken.
    return moveBalancesBy(rule.ledger, rule.balance, header.partner, roundCents(header.total),
                          roundCents(header.received));
}

void appendPartnerLedger(PostingSql& sql, const BillHeader& header, const PostingRule& rule,
                         const QVariant& billNumber, const QVariant& partnerNumberText,
                         const StoredBalances& after) {
    // The ledger row gets the same rounded figures that partnerLedgerMove posted.
    appendLedgerRow(sql, rule.ledger, header, billNumber, partnerNumberText, roundCents(header.total),
                    roundCents(header.received), after);
}

void appendLedgerRow(PostingSql& sql, PartnerLedger ledger, const BillHeader& header,
                     const QVariant& billNumber, const QVariant& partnerNumberText, double amount,
                     double taken, const StoredBalances& after) {
    const bool customer = ledger == PartnerLedger::Customer;
    const LedgerTable t = *ledgerTableFor(ledger);
    RowsToAppend row;
    row.table = t.table;
    // Names the column by ledger kind; both names are the same for most columns.
    const auto column = [&](const char* customerColumn, const char* supplierColumn, FieldType type) {
        row.addField(QString::fromUtf8(customer ? customerColumn : supplierColumn), type);
    };
    column("此单金额", "此单金额", FieldType::Float);
    row.addField(t.takenColumn, FieldType::Float);
    column("单据编号", "单据编号", FieldType::Text);
    row.addField(t.partnerColumn, FieldType::Text);
    column("日期", "日期", FieldType::Text);
    column("客户单号", "供应商单号", FieldType::Text);
    column("F5", "F5", FieldType::Float);
    column("销售金额", "进货金额", FieldType::Float);
    column("销退金额", "进退金额", FieldType::Float);
    column("实收金额", "实付金额", FieldType::Float);
    column("F4", "F4", FieldType::Float);
    column("单据类型", "单据类型", FieldType::Text);
    // The twelve values follow the fields in order: after.f5 under F5, f1 under 销售/进货金额, f2 under
    // 销退/进退金额, f3 under 实收/实付金额, and f4 under F4.
    row.rows.append({amount, taken, billNumber, header.partner, billDateText(header.billDate),
                     partnerNumberText, after.f5, after.f1, after.f2, after.f3, after.f4, header.billType});
    sql.append(customer ? Providers::kCustomerLedger : Providers::kSupplierLedger, row);
}

} // namespace Rules
