/*
 * Dispatches yewukehu on the lower-cased @liexin. "heji" returns the totals of the statement
 * remembered for the connection, and "xiugai" rewrites a stored bill's header. Every other word
 * picks a party, a grouping and whether a summary or the lines are returned. Each statement is
 * remembered under the connection name before it runs, so a later heji on the same connection sums
 * the same filter and grouping.
 */
#include "svr/procedures/yewukehu.h"

#include "platform/dataset/dataerror.h"
#include "svr/procedures/billdate.h"
#include "svr/procedures/datetext.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sessionmemory.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"

namespace Sedran {

namespace {

using Party = StatementFilter::Party;

// The range bounds are always read. The name and goods are read only when a salesman or customer
// is chosen, so the all-customers summary ignores @yewu and @pinmin. @yewu also carries the
// customer's name.
StatementFilter filterOf(const ProcParams& params, Party party) {
    StatementFilter filter;
    filter.party = party;
    filter.from = rangeBound(params.text(QStringLiteral("@riqi1")), false, QStringLiteral("@riqi1"));
    filter.to = rangeBound(params.text(QStringLiteral("@riqi2")), true, QStringLiteral("@riqi2"));
    if (party != Party::All) {
        filter.name = params.text(QStringLiteral("@yewu"));
        filter.goods = params.text(QStringLiteral("@pinmin"));
    }
    return filter;
}

// With no remembered statement, all four columns stay zero. The columns are Column1 to Column4:
// quantity, amount, gift quantity and profit, each rounded to cents.
ProcedureResult totals(const SqlRunner& sql, const QString& session) {
    StatementTotals t;
    // Only the totals written through &t are used; the rows statementSummary returns are dropped.
    if (const auto statement = rememberedStatement(session))
        statementSummary(sql, statement->filter, statement->grouping, &t);
    ProcedureResult result;
    const double values[] = {roundCents(t.quantity), roundCents(t.amount), roundCents(t.giftQuantity),
                             roundCents(t.profit)};
    QVariantList row;
    for (int i = 0; i < 4; ++i) {
        result.rows.fields.append({QStringLiteral("Column%1").arg(i + 1), Platform::FieldType::Float, 0});
        row.append(values[i]);
    }
    result.rows.rows.append(row);
    return result;
}

ProcedureResult rewriteBillHeader(const SqlRunner& sql, const ProcParams& params) {
    const QString bill = params.text(QStringLiteral("@danhao"));
    // Both checks throw before anything is written.
    if (bill.isEmpty())
        throw Platform::DataError(QStringLiteral("yewukehu: 缺少单据号"));
    // The date is trimmed before it is checked, and stored in that trimmed form.
    const QString date = params.text(QStringLiteral("@riqi1")).trimmed();
    if (!parseDateParam(date))
        throw Platform::DataError(QStringLiteral("yewukehu: 单据日期“%1”无效").arg(date));
    QStringList sets{QStringLiteral("日期 = ?")};
    QVariantList values{date};
    static const char* const texts[][2] = {
        {"往来单位", "@wanlaidianwei"}, {"业务员", "@yewu"}, {"备注", "@pinmin"}};
    // Only the parameters that are given change a column. An absent one leaves its column alone,
    // while a given but empty one writes an empty text.
    for (const auto& pair : texts) {
        const QString param = QString::fromLatin1(pair[1]);
        if (params.has(param)) {
            sets.append(QString::fromUtf8(pair[0]) + QStringLiteral(" = ?"));
            values.append(params.text(param));
        }
    }
    // The bill number is bound last, to match the WHERE placeholder that follows the SET ones.
    values.append(bill);
    ProcedureResult result;
    result.rowsAffected =
        sql.runCount(QStringLiteral("UPDATE shanchaxin SET %1 WHERE %2")
                         .arg(sets.join(QStringLiteral(", ")), sameText(QStringLiteral("单据号"))),
                     values);
    // The postings follow the new date after the header update, even when no row matched.
    moveBillPostings(sql, bill, date);
    return result;
}

} // namespace

ProcedureResult yewukehu(ProcedureCall& call) {
    const ProcParams params(call.params);
    const SqlRunner sql(call.db);
    const QString session = call.db.connectionName();
    // Lower-casing the mode makes every word below match regardless of case.
    const QString mode = params.text(QStringLiteral("@liexin")).toLower();

    if (mode == QLatin1String("heji"))
        return totals(sql, session);
    if (mode == QLatin1String("xiugai"))
        return rewriteBillHeader(sql, params);

    struct Mode {
        const char* word;
        Party party;
        bool summary;
        StatementGrouping grouping;
    };
    // minxikehu and minxikehuhuizh have identical settings.
    static const Mode modes[] = {
        {"minxiyewu", Party::Salesman, false, StatementGrouping::PerGoods},
        {"yewu", Party::Salesman, true, StatementGrouping::PerGoods},
        {"minxikehu", Party::Customer, false, StatementGrouping::PerGoods},
        {"minxikehuhuizh", Party::Customer, false, StatementGrouping::PerGoods},
        {"kehu", Party::Customer, true, StatementGrouping::PerGoods},
        {"kehuhuizh", Party::All, true, StatementGrouping::PerCustomer},
    };
    RememberedStatement statement;
    bool summary = true;
    // The statement keeps its default grouping here and is returned as a summary.
    if (mode.isEmpty()) {
        // A summary asked for before any salesman or customer was chosen: the layout without rows.
        statement.filter.empty = true;
    } else {
        const Mode* found = nullptr;
        for (const auto& m : modes)
            if (mode == QLatin1String(m.word))
                found = &m;
        if (!found)
            throw Platform::DataError(QStringLiteral("yewukehu: 未知的查询方式“%1”").arg(mode));
        statement.filter = filterOf(params, found->party);
        statement.grouping = found->grouping;
        summary = found->summary;
    }
    // The statement is remembered before it runs, so one that throws still becomes the session's
    // last statement for heji.
    rememberStatement(session, statement, summary);
    ProcedureResult result;
    result.rows = summary ? statementSummary(sql, statement.filter, statement.grouping)
                          : statementLines(sql, statement.filter);
    return result;
}

} // namespace Sedran
