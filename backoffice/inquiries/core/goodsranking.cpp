/*
 * The goods ranking is built in three steps. GoodsRankingLinesQuery selects the days' stored lines
 * with their 优惠 shares, ordered by name. RankingLines reads each row into a RankingLine, with its
 * amount worked out from quantity, price and discount as the trade detail lists do. GoodsRanking
 * folds the lines into rows and ranks them, and RankingTotalPanels formats the five sums for the
 * status bar.
 */
#include "backoffice/inquiries/core/goodsranking.h"

#include "backoffice/bills/core/printheader.h"
#include "backoffice/inquiries/core/tradedetail.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/dataset/declarefields.h"
#include "platform/dataset/formatfloat.h"
#include "rules/bills/discountshare.h"

#include <algorithm>

namespace Kavrel {

using namespace Qt::StringLiterals;

Platform::BoundQuery GoodsRankingLinesQuery(const QDate& from, const QDate& to) {
    return {u"Select 名称, 编号, 单据类型, 数量, 单价, 折扣, 毛利, 优惠分摊 from "_s +
                Rules::historyWithDiscountShares(u"s"_s) + u" order by 名称"_s,
            {Platform::dayStartText(from), Platform::dayEndText(to)}};
}

QList<RankingLine> RankingLines(Platform::ClientDataSet& lines) {
    QList<RankingLine> result;
    const auto number = [&](const QString& name) { return lines.FieldByName(name)->AsFloat(); };
    Platform::ForEachRow(lines, [&] {
        result.append({lines.FieldByName(u"名称"_s)->AsString(), lines.FieldByName(u"编号"_s)->AsString(),
                       lines.FieldByName(u"单据类型"_s)->AsString(),
                       TradeLineAmount(number(u"数量"_s), number(u"单价"_s), number(u"折扣"_s)),
                       number(u"毛利"_s), number(u"优惠分摊"_s)});
    });
    return result;
}

QList<RankingRow> GoodsRanking(const QList<RankingLine>& lines) {
    static const QStringList sales{u"销售单"_s, u"Pos销售"_s, u"批发销售单"_s};
    static const QStringList salesReturns{u"销售退货单"_s, u"Pos退货"_s};
    QList<RankingRow> rows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const RankingLine& line = lines[i];
        // A new row starts only where the name differs from the previous line's, so the grouping
        // depends on the query's name order.
        if (i == 0 || lines[i - 1].name != line.name)
            rows.append({{}, CutToWidth(line.name, 40)});
        RankingRow& row = rows.last();
        // Every line of the run overwrites the code, so the row ends up with its last line's code.
        row.code = CutToWidth(line.code, 20);
        // A sale of amount 100 with a 优惠 share of 5 adds 95 to sales and takes 5 off the profit. A
        // return of the same line adds 95 to sales returns and gives the 5 back to the profit.
        const double taken = line.amount - line.discount;
        if (sales.contains(line.billType)) {
            row.sales += taken;
            row.profit -= line.discount;
        } else if (salesReturns.contains(line.billType)) {
            row.salesReturns += taken;
            row.profit += line.discount;
        } else if (line.billType == u"进货单"_s)
            row.purchases += taken;
        else if (line.billType == u"进货退货单"_s)
            row.purchaseReturns += taken;
        // Every line adds its 毛利, including lines of bill types that match none of the branches
        // above.
        row.profit += line.profit;
    }
    // A ranking: the best sellers first, goods that sold alike in name order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RankingRow& a, const RankingRow& b) { return a.sales > b.sales; });
    return rows;
}

QStringList RankingTotalPanels(const QList<double>& sums) {
    static const QStringList labels{u"销售金额："_s, u"销退金额："_s, u"进货金额："_s, u"进退金额："_s,
                                    u"毛利："_s};
    QStringList panels;
    for (int i = 0; i < labels.size(); ++i)
        panels << labels[i] + Platform::formatFloat(u"0.00"_s, sums.value(i));
    return panels;
}

} // namespace Kavrel
