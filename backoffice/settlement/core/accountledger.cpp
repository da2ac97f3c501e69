/*
 * Describes the customer and supplier ledgers and builds bound select statements over the chosen
 * ledger table. accountLedger keeps one static description per kind, made by makeAccountLedgerOf,
 * and accountLedgerByCode picks between them by menu code. LedgerSearchQuery and LedgerNameQuery
 * both start from ledgerSelect, so every condition is appended after " where " and every value is
 * bound rather than written into the text. LedgerDay and LedgerSpan read 日期 texts back into days,
 * and LedgerSpan reduces a partner's rows to their earliest and latest day.
 */
#include "backoffice/settlement/core/accountledger.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"
#include "rules/bills/dayrange.h"
#include "rules/providers/catalogue.h"

#include <QDateTime>

namespace Kavrel {

namespace {

// The three money columns both ledgers share; the kind's own four are appended after them, so
// moneyTitles holds seven titles with these three first.
const QStringList kLedgerMoneyCommon{QStringLiteral("此单金额"), QStringLiteral("上欠数"),
                                     QStringLiteral("累计结欠")};

// Every field is chosen by the single test on kind, so any kind other than Customer gets the
// supplier values.
AccountLedger makeAccountLedgerOf(Rules::PartnerLedger kind) {
    const bool customer = kind == Rules::PartnerLedger::Customer;
    AccountLedger l;
    l.kind = kind;
    l.caption = customer ? QStringLiteral("客户明细") : QStringLiteral("供应商明细");
    l.modeCode = customer ? 39 : 40;
    l.table = customer ? QStringLiteral("kehumin") : QStringLiteral("gonyinshanmin");
    l.provider = customer ? Rules::Providers::kCustomerLedger : Rules::Providers::kSupplierLedger;
    l.nameColumn = customer ? QStringLiteral("客户名称") : QStringLiteral("供应商名称");
    l.printTitle = l.caption + QStringLiteral("表");
    l.moneyTitles = kLedgerMoneyCommon;
    l.moneyTitles << (customer ? QStringList{QStringLiteral("此单实收"), QStringLiteral("销售金额"),
                                             QStringLiteral("销退金额"), QStringLiteral("实收金额")}
                               : QStringList{QStringLiteral("此单实付"), QStringLiteral("进货金额"),
                                             QStringLiteral("进退金额"), QStringLiteral("实付金额")});
    l.pickCode = customer ? 322 : 321;
    l.listCaption = customer ? QStringLiteral("客户资料") : QStringLiteral("供应商资料");
    l.listClass = customer ? QStringLiteral("TForm5") : QStringLiteral("TForm3");
    return l;
}

// Ends in " where " so that each caller must append a condition; the empty search appends "1 = 0"
// to list no row.
QString ledgerSelect(const AccountLedger& ledger) {
    return QStringLiteral("select * from ") + ledger.table + QStringLiteral(" where ");
}

} // namespace

const AccountLedger& accountLedger(Rules::PartnerLedger kind) {
    // Function-local statics are built once, on the first call, and the references returned stay
    // valid for the rest of the program.
    static const AccountLedger customer = makeAccountLedgerOf(Rules::PartnerLedger::Customer);
    static const AccountLedger supplier = makeAccountLedgerOf(Rules::PartnerLedger::Supplier);
    return kind == Rules::PartnerLedger::Customer ? customer : supplier;
}

// Only the supplier's own modeCode selects the supplier; any other code, 0 or unknown ones
// included, gives the customer ledger.
const AccountLedger& accountLedgerByCode(int modeCode) {
    return accountLedger(modeCode == accountLedger(Rules::PartnerLedger::Supplier).modeCode
                             ? Rules::PartnerLedger::Supplier
                             : Rules::PartnerLedger::Customer);
}

BoundQuery LedgerSearchQuery(const AccountLedger& ledger, const LedgerSearch& search) {
    // Trimmed only for this test: a name or bill number of blanks alone counts as nothing here.
    if (search.name.trimmed().isEmpty() && search.billNumber.trimmed().isEmpty())
        return {ledgerSelect(ledger) + QStringLiteral("1 = 0"), {}};
    // Not trimmed: with a name given, a bill number of blanks still wins over the name and is
    // bound exactly as typed.
    if (!search.billNumber.isEmpty())
        return {ledgerSelect(ledger) + QStringLiteral("单据编号 = ?"), {search.billNumber}};
    // The bounds are texts of the form "yyyy-MM-dd 00:00:00" and "yyyy-MM-dd 23:59:59", compared
    // with 日期 as text.
    return {ledgerSelect(ledger) + ledger.nameColumn + QStringLiteral(" = ? and 日期 >= ? and 日期 <= ?"),
            {search.name, Rules::DayStart(search.first), Rules::DayEnd(search.last)}};
}

BoundQuery LedgerNameQuery(const AccountLedger& ledger, const QString& name) {
    return {ledgerSelect(ledger) + ledger.nameColumn + QStringLiteral(" = ?"), {name}};
}

std::optional<QDate> LedgerDay(const QString& dateText) {
    const QDateTime moment = Platform::parseDateTimeText(dateText);
    // Any invalid parse becomes none; the time of a valid moment is dropped.
    return moment.isValid() ? std::optional(moment.date()) : std::nullopt;
}

std::optional<LedgerDays> LedgerSpan(const QStringList& dateTexts) {
    // Starts empty, so an empty list returns none; the first day sets both ends and each later day
    // widens them, e.g. days read as the 5th, 2nd and 9th give first the 2nd and last the 9th.
    std::optional<LedgerDays> span;
    for (const QString& text : dateTexts) {
        const std::optional<QDate> day = LedgerDay(text);
        if (!day)
            throw Platform::DataError(QStringLiteral("“%1”不是有效的日期").arg(text));
        if (!span)
            span = LedgerDays{*day, *day};
        span->first = qMin(span->first, *day);
        span->last = qMax(span->last, *day);
    }
    return span;
}

} // namespace Kavrel
