#pragma once
// The rows a save appends for the lines of a bill: history rows (shanchaxin) and order lines (shanding).
// Lines without a name are left out; the bill's totals stand on the row of its last named line, so that
// readers find one row per bill with "合计金额 is not null".

#include "rules/bills/billdocument.h"
#include "rules/bills/postingrules.h"
#include "rules/bills/postingsql.h"

namespace Rules {

// The number, partner running number and balance under which the rows are stored: plain values, or the
// EarlierValues of the read that draws them inside the save.
struct StoredAs {
    QVariant billNumber;
    QVariant partnerNumber; // null for bills without a partner running number
    QVariant balance;       // the partner's balance after the bill, to the cent (F4 of the rows)
};

RowsToAppend historyRows(const BillDocument& bill, const PostingRule& rule, const StoredAs& stored);
// A number of its own for history rows stored before the bill's number is drawn (a random text that no
// bill number takes), and the statement that gives them the number, partner number and balance drawn.
QString interimBillNumber();
void renumberHistoryRows(PostingSql& sql, const QString& interim, const StoredAs& stored);
RowsToAppend orderRows(const BillDocument& bill, const StoredAs& stored);

} // namespace Rules
