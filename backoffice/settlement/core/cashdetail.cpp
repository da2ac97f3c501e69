/*
 * Describes the two cash detail lists and builds their bound day-range query, narrowed by a
 * contains test for each filter text that is not blank. cashDetailList hands out one of two static
 * descriptions; CashDetailQuery takes its table and columns from it; CashDetailCalcFields fills
 * riqi for each line fetched.
 */
#include "backoffice/settlement/core/cashdetail.h"

#include "backoffice/masterdata/core/searchquery.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/dayrange.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

const CashDetailList& cashDetailList(CashDetailKind kind) {
    static const CashDetailList receipts{QStringLiteral("收付款明细"),    QStringLiteral("shoukuan"),
                                         Rules::Providers::kPaymentLines, QStringLiteral("收款项目"),
                                         QStringLiteral("客户名"),        QStringLiteral("收付款明细表")};
    static const CashDetailList income{QStringLiteral("收支明细"),
                                       QStringLiteral("shouri"),
                                       Rules::Providers::kIncomeLines,
                                       QStringLiteral("收入项目"),
                                       QString(),
                                       QStringLiteral("收支明细表")};
    // Any kind other than ReceiptsPayments gets the income list.
    return kind == CashDetailKind::ReceiptsPayments ? receipts : income;
}

BoundQuery CashDetailQuery(const CashDetailList& list, const CashDetailSearch& search) {
    // The lower bound is the bare day and the upper one the day's last second: a bare "yyyy-MM-dd"
    // on the first day equals its bound, and one on the last day sorts below "yyyy-MM-dd 23:59:59"
    // because a prefix sorts first.
    BoundQuery query{QStringLiteral("select * from ") + list.table +
                         QStringLiteral(" where 日期 >= ? and 日期 <= ?"),
                     {Rules::DayText(search.first), Rules::DayEnd(search.last)}};
    // Appends to query by reference, so each placeholder and its value are added in the same
    // order; a blank text adds neither.
    const auto contains = [&](const QString& column, const QString& text) {
        if (text.trimmed().isEmpty())
            return;
        query.sql += QStringLiteral(" and ") + ContainsTest(column);
        query.values << ContainsPattern(text);
    };
    // The income list's empty counterpartColumn skips this filter, whatever search.counterpart
    // holds.
    if (!list.counterpartColumn.isEmpty())
        contains(list.counterpartColumn, search.counterpart);
    contains(list.itemColumn, search.item);
    return query;
}

void CashDetailCalcFields(Platform::ClientDataSet& line) {
    // left(10) keeps the "yyyy-MM-dd" of both 日期 forms; a shorter text is kept whole.
    line.FieldByName(QStringLiteral("riqi"))
        ->SetAsString(line.FieldByName(QStringLiteral("日期"))->AsString().left(10));
}

} // namespace Kavrel
