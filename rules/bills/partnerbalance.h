#pragma once
// PartnerBalance: the five balance columns F1 to F5 of a customer (neibuzenyuan) or a supplier
// (gonyinshan), and the ledger row (kehumin, gonyinshanmin) that a posted bill appends. The balances move
// relatively inside the save's transaction, so that two clients posting to one partner add up.

#include "rules/bills/billdocument.h"
#include "rules/bills/postingrules.h"
#include "rules/bills/postingsql.h"

namespace Rules {

struct PartnerBalances {
    double f1 = 0; // sales (purchases) to date
    double f2 = 0; // returns to date
    double f3 = 0; // received (paid) to date
    double f4 = 0; // the balance before the last posting
    double f5 = 0; // the balance
};

// The partner table of a partner kind ("客户", "供应商"); none for the kinds without a partner row.
struct PartnerTable {
    QString table;        // neibuzenyuan, gonyinshan
    QString nameColumn;   // 姓名, 供应商名称
    QString numberColumn; // 客户单号, 供应商单号: the partner's running number
    QString provider;
};
std::optional<PartnerTable> partnerTableFor(const QString& partnerKind);
std::optional<PartnerTable> partnerTableFor(PartnerLedger ledger);

// The ledger table of a partner kind (kehumin, gonyinshanmin) and the columns whose names differ between
// the two: the partner's name and what was paid with the bill; none for PartnerLedger::None.
struct LedgerTable {
    QString table;
    QString partnerColumn; // 客户名称, 供应商名称
    QString takenColumn;   // 此单实收, 此单实付
};
std::optional<LedgerTable> ledgerTableFor(PartnerLedger ledger);

// The partner's balance before a posted bill and after it, as the bill's ledger row recorded them (its F4
// and F5): a reprint tells the balance of the bill's day, not today's. None for a bill type without a
// ledger, or a bill that wrote no ledger row.
struct LedgerBalances {
    double before = 0; // 上结欠
    double after = 0;  // 累计结欠
};
std::optional<LedgerBalances> BillLedgerBalances(Platform::AppServer& server, const QString& billType,
                                                 const QString& billNumber);

// "客户名不存在，请重输。" or "供应商名不存在，请重输。": the partner named on the bill has no row.
QString noSuchPartnerMessage(const PartnerTable& table);

// Posts the amount due and the amount taken to the partner's balances by the rule: a sale-like bill adds
// due to F1 and taken to F3, a return-like bill adds due to F2 and takes taken from F3; F4 becomes the
// old F5 and F5 moves by the difference. Returns the balances as stored; throws DataError when the
// partner has no row (none is made).
PartnerBalances postPartnerBalance(PostingSql& sql, PartnerLedger ledger, BalanceRule rule,
                                   const QString& partner, double due, double taken);

// A receipt or a payment: `paid` added to F3 and taken from F5, F4 becoming the old F5; F1 and F2 stay.
// A receipt or payment the other way round passes `paid` negative. Returns the balances as stored;
// throws DataError when the partner has no row (none is made).
PartnerBalances postPartnerPayment(PostingSql& sql, PartnerLedger ledger, const QString& partner,
                                   double paid);

// The balances as a ledger row stores them: plain values, or the EarlierValues of the read after a move.
struct StoredBalances {
    QVariant f1, f2, f3, f4, f5;
    QVariant f5InCents;           // the balance to the cent, as the history rows keep it
    std::optional<LaterRow> read; // the read after the move, when they come from one
    static StoredBalances of(const PartnerBalances& balances);
};

// A move of the partner's balances, made before it is sent: the columns it sets on the partner's row with
// their values, and the query (through the partner's provider) that reads the balances after it. A save
// sends it in one update with the partner's running number (drawBillNumbers).
struct BalanceMove {
    PartnerTable table;
    QString partner;     // the name, trimmed
    QString sets;        // "F1 = coalesce(F1, 0) + ?, ..., F4 = coalesce(F5, 0), F5 = coalesce(F5, 0) + ?"
    QVariantList values; // those of sets
    Platform::BoundQuery read;
    // The update of the balances alone.
    void send(PostingSql& sql) const;
    // From the read's row; throws DataError when the partner has no row (none is made).
    PartnerBalances balances(const QVariantList& row) const;
    // The read sent among the writes; a partner without a row fails the save at its round trip.
    StoredBalances later(PostingSql& sql) const;
};

// PostCustomerLedger / PostSupplierLedger in steps, so that a save reads the balances with its other
// values: the balances moved by the bill's total and amount taken (the move to send), then one ledger row
// with the balances after it.
BalanceMove partnerLedgerMove(const BillHeader& header, const PostingRule& rule);
void appendPartnerLedger(PostingSql& sql, const BillHeader& header, const PostingRule& rule,
                         const QVariant& billNumber, const QVariant& partnerNumberText,
                         const StoredBalances& after);

// The ledger row of one posting (kehumin or gonyinshanmin): the bill's amount (此单金额) and what was paid
// with it (此单实收, 此单实付), the bill's number, partner, date, running number and type, and the balances
// as they stand after the posting. Receipts and payments append theirs through it as well.
void appendLedgerRow(PostingSql& sql, PartnerLedger ledger, const BillHeader& header,
                     const QVariant& billNumber, const QVariant& partnerNumberText, double amount,
                     double taken, const StoredBalances& after);

} // namespace Rules
