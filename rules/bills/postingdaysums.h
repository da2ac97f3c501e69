#pragma once
// PostDailyPartnerSummary: the bill's amount due and amount taken added to the partner's row of the day in
// kehuchaxin, made when the day has none. Sums move relatively inside the save's transaction.

#include "rules/bills/billdocument.h"
#include "rules/bills/postingrules.h"
#include "rules/bills/postingsql.h"

namespace Rules {

// The amounts added to the partner's row of the day, or the row made with them, sent without a read inside
// the save's transaction, whose hold of the counters' row keeps other saves from making the row in between.
void postDaySums(PostingSql& sql, const BillHeader& header, DaySums sums);

// One row of the day in kehuchaxin: the day ("yyyy-MM-dd") and a key column that the code names (往来单位
// for a partner, 收支类型 for an income or expense type) with its value as the bill shows it (rows are
// found by the trimmed value). A row that is made takes the key and the extra columns (客户类型).
struct DayRow {
    QString day;
    QString keyColumn;
    QString key;
    QList<std::pair<QString, QVariant>> newRowColumns;
};

// The partner's row of the day: keyed by 往来单位, made with the partner's kind (客户类型).
DayRow partnerDayRow(const QString& day, const QString& partner, const QString& partnerKind);

// A bill's amount due and amount taken under the columns its type adds them to (销售金额 and 实收 for a
// sale, ...), to the cent; none for a type that adds no amounts.
QList<std::pair<QString, double>> daySumAmounts(DaySums sums, double due, double taken);

// The statements that add the amounts to the day's row and make the row with them when the day has none,
// run in this order with no read between them. A stored bill moved to another day runs them too, with
// the amounts taken from the old day.
QList<Platform::BoundQuery> daySumStatements(const DayRow& row,
                                             const QList<std::pair<QString, double>>& amounts);

// Adds the amounts to their columns of the day's row, to the cent; makes the row when the day has none.
// With no amounts only the row is made when missing. Nothing for an empty key.
void addToDayRow(PostingSql& sql, const DayRow& row, const QList<std::pair<QString, double>>& amounts);

} // namespace Rules
