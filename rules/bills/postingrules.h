#pragma once
// What saving does for each bill type: numbering, stock, partner ledger, history, day sums and member
// points. The save decides by the bill type text (the window caption), as every stored row carries it.

#include <QDate>
#include <QString>

namespace Rules {

enum class SaveBranch {
    Bill,  // history rows in shanchaxin and every posting
    Order, // order lines in shanding only
};

enum class PartnerLedger { None, Customer, Supplier };

// PartnerBalance: a sale-like bill adds to F1 and F3, a return-like bill to F2 and takes from F3.
enum class BalanceRule { Sale, Return };

// The pair of kehuchaxin columns a bill adds its amount due and its amount taken to.
enum class DaySums {
    None,           // no row
    KeyOnly,        // the row of the partner and day, without amounts
    Sales,          // 销售金额, 实收
    SalesReturn,    // 销退金额, 实付
    Purchase,       // 进货金额, 实付
    PurchaseReturn, // 进退金额, 实收
};

enum class MemberPoints {
    None,        // no journal row
    JournalOnly, // a journal row without amounts; the card keeps its points
    Earn,
    Refund,
};

struct PostingRule {
    QString billType;
    QString prefix;  // two letters of the bill number; empty: the type has no number
    QString counter; // the baobiao column of the prefix (i1 .. i16)
    SaveBranch branch = SaveBranch::Bill;
    bool stock = false;
    QString stockMode; // Fact_ku's @dianliexin: the bill type, or the type the lines move stock as
    PartnerLedger ledger = PartnerLedger::None;
    BalanceRule balance = BalanceRule::Sale;
    bool history = false;
    DaySums daySums = DaySums::None;
    MemberPoints points = MemberPoints::None;
    bool advancesPartnerNumber = true; // the save writes the partner's running number back
    bool tillTotals = false;           // the last history row carries the till's summary and tender
};

// The rule of a bill type; nullptr for a text that is no bill type (an untyped window saves nothing).
const PostingRule* postingRuleFor(const QString& billType);

// BillNumber: the date as eight digits, the prefix, the counter zero-padded to five digits (six digits
// or more written in full): 20240507XS00012.
QString billNumberText(const QDate& date, const QString& prefix, qint64 counter);
// The counter part of a bill number: "00012", "100000".
QString billCounterText(qint64 counter);
// billNumberText as the database writes it, of the integer expression `counter` (null when it is null):
// the date and prefix bound as the statement's one value (billNumberHead).
QString billNumberSql(const QString& counter);
QString billNumberHead(const QDate& date, const QString& prefix);

} // namespace Rules
