#pragma once
// The goods sales summaries over the procedure yewukehu: the goods one salesman sold, the goods sold to
// one customer, or the sales per customer, each with the bill lines behind them and four totals. Each
// call sets only the parameters it names, the typed texts untrimmed and followed by the run of blanks
// the procedure expects; a parameter left alone keeps the dataset's value from its previous call.

#include "platform/dataset/boundquery.h"
#include "platform/dataset/declarefields.h"
#include "rules/providers/catalogue.h"

#include <QDate>
#include <QStringList>

namespace Kavrel {

enum class GoodsSummaryKind {
    Salesman,  // 业务员商品销售汇总
    Customer,  // 客户商品销售汇总
    Customers, // 客户销售汇总: one summary row per customer, its lines on each move
};

struct GoodsSummaryMode {
    int code = 0;      // the FormModeTag the menu item writes
    QString caption;   // the menu item's text
    QString nameLabel; // "业务员", "客户"; "" : no name box
    GoodsSummaryKind kind = GoodsSummaryKind::Salesman;
    QString summaryWord;
    QString detailWord;
};

// The mode of a code; an unknown code gives 业务员商品销售汇总.
const GoodsSummaryMode& goodsSummaryMode(int code);

struct GoodsSummaryInput {
    QDate from;
    QDate to;
    QString name;  // the salesman or customer box as typed; in 客户销售汇总 the summary row's 名称
    QString goods; // the goods name box as typed
};

// @RETURN_VALUE, @riqi1, @riqi2, @yewu, @liexin, @pinmin, @danhao, @wanlaidianwei on a dataset.
void DeclareGoodsSummaryParams(Platform::ClientDataSet& call);
// The bill lines: in the goods modes the name's, in 客户销售汇总 those of one summary row.
void SetGoodsDetailParams(Platform::ClientDataSet& call, const GoodsSummaryMode& mode,
                          const GoodsSummaryInput& input);
// The summary rows. In the goods modes the mode word goes only with a name; without one the dataset
// keeps the word of its previous call.
void SetGoodsSummaryParams(Platform::ClientDataSet& call, const GoodsSummaryMode& mode,
                           const GoodsSummaryInput& input);
// The totals of the statement the session ran last ("heji"): neither range nor names.
void SetGoodsTotalsParams(Platform::ClientDataSet& call);

// The status panels from the totals' first row (Column1 to Column4): "实计数量：", "实计金额：",
// "赠品数量：", "毛利：", each with two decimals.
QStringList goodsTotalsPanels(const Platform::ClientDataSet& totals);
// The panels before the first query.
QStringList goodsTotalsCaptions();

// 实计数量 and 实计金额 (sold less returned) and 数量备注 (the packing note of 实计数量) of a summary row.
void GoodsSummaryCalcFields(Platform::ClientDataSet& row);

QList<Platform::FieldDecl> goodsSummaryFields();
QList<Platform::FieldDecl> goodsSummaryDetailFields();
// The summary fields hidden in 客户销售汇总, whose rows are customers.
QStringList customerSummaryHidden();
// The summary titles the printout writes "0.00".
QStringList goodsSummaryMoneyLabels();

// The customers whose 编号, 姓名 or 拼音码 contains the typed text.
Platform::BoundQuery customerSearchQuery(const QString& typed);

} // namespace Kavrel
