#include "svr/procedures/billdate.h"

#include "platform/dataset/datetext.h"
#include "rules/bills/partnerbalance.h"
#include "rules/bills/postingdaysums.h"
#include "rules/bills/postingvalues.h"
#include "svr/procedures/datetext.h"
#include "svr/procedures/sqlrunner.h"

namespace Sedran {

namespace {

// What the bill's ledger row posted: the day sums took the bill's amount and what was paid with it on the
// ledger row's day.
struct PostedRow {
    std::optional<QDateTime> date;
    QString partner;
    double due = 0;
    double taken = 0;
};

// A stored 日期: text on SQLite, a timestamp on PostgreSQL; none where it reads as no date.
std::optional<QDateTime> storedMoment(const QVariant& value) {
    const QDateTime moment = Platform::momentOf(value);
    return moment.isValid() ? std::optional(moment) : std::nullopt;
}

void addToDay(const SqlRunner& sql, const Rules::DayRow& row,
              const QList<std::pair<QString, double>>& amounts) {
    for (const Platform::BoundQuery& statement : Rules::daySumStatements(row, amounts))
        sql.runCount(statement.sql, statement.values);
}

} // namespace

void moveBillPostings(const SqlRunner& sql, const QString& billNumber, const QString& date) {
    QSqlQuery& history = sql.run(QStringLiteral("select 单据类型, 客户类型 from shanchaxin where %1 limit 1")
                                     .arg(sameText(QStringLiteral("单据号"))),
                                 {billNumber});
    QString billType;
    QString partnerKind;
    if (history.next()) {
        billType = history.value(0).toString().trimmed();
        partnerKind = history.value(1).toString();
    }
    history.finish();
    const Rules::PostingRule* rule = Rules::postingRuleFor(billType);
    const std::optional<Rules::LedgerTable> ledger =
        rule ? Rules::ledgerTableFor(rule->ledger) : std::nullopt;
    if (!ledger)
        return;
    const QString sameBill = sameText(QStringLiteral("单据编号"));
    QList<PostedRow> posted;
    QSqlQuery& rows = sql.run(QStringLiteral("select 日期, %1, 此单金额, %2 from %3 where %4")
                                  .arg(ledger->partnerColumn, ledger->takenColumn, ledger->table, sameBill),
                              {billNumber});
    while (rows.next())
        posted.append({storedMoment(rows.value(0)), rows.value(1).toString(), rows.value(2).toDouble(),
                       rows.value(3).toDouble()});
    rows.finish();
    sql.runCount(QStringLiteral("update %1 set 日期 = ? where %2").arg(ledger->table, sameBill),
                 {date, billNumber});

    const QString day = Rules::billDayText(*parseDateParam(date));
    for (const PostedRow& row : posted) {
        // A ledger date that reads as no date names no day whose sums could be moved.
        if (!row.date || Rules::billDayText(*row.date) == day)
            continue;
        const QList<std::pair<QString, double>> amounts =
            Rules::daySumAmounts(rule->daySums, row.due, row.taken);
        if (amounts.isEmpty())
            continue;
        QList<std::pair<QString, double>> taken;
        for (const auto& [column, amount] : amounts)
            taken.append({column, -amount});
        addToDay(sql, Rules::partnerDayRow(Rules::billDayText(*row.date), row.partner, partnerKind), taken);
        addToDay(sql, Rules::partnerDayRow(day, row.partner, partnerKind), amounts);
    }
}

} // namespace Sedran
