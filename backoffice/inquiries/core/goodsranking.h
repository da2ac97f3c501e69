#pragma once
// The goods ranking: per goods name, the sales, sales returns, purchases, purchase returns and gross
// profit of the stored bill lines of a range of days, one row per run of lines of the same name (the
// lines come ordered by name), with the grand totals. The amounts and the profit are what the shop took:
// each line less its share of its bill's 优惠.

#include "platform/dataset/boundquery.h"

#include <QDate>
#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

struct RankingLine {
    QString name;        // 名称
    QString code;        // 编号
    QString billType;    // 单据类型
    double amount = 0;   // the line's 金额, calculated as the trade detail lists do
    double profit = 0;   // 毛利
    double discount = 0; // 优惠分摊: the line's share of its bill's 优惠
};

struct RankingRow {
    QString code; // 编码: the code of the run's last line, at most 20 bytes
    QString name; // 商品名称: at most 40 bytes
    double sales = 0;
    double salesReturns = 0;
    double purchases = 0;
    double purchaseReturns = 0;
    double profit = 0;
};

// The stored lines of the whole days with their shares of their bills' 优惠, ordered by name.
Platform::BoundQuery GoodsRankingLinesQuery(const QDate& from, const QDate& to);
// The lines of the dataset, in order.
QList<RankingLine> RankingLines(Platform::ClientDataSet& lines);
// One row per run of consecutive lines with exactly the same name; lines of other bill types add only
// their profit. A line's share of the 优惠 comes off its amount and a sale's profit, and off the profit
// that a return gives back. The rows are ranked by their sales, highest first; equal sales keep the
// lines' order.
QList<RankingRow> GoodsRanking(const QList<RankingLine>& lines);
// The five status panels: "销售金额：", "销退金额：", "进货金额：", "进退金额：", "毛利：" and each sum.
QStringList RankingTotalPanels(const QList<double>& sums);

} // namespace Kavrel
