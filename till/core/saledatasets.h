#pragma once
// The field layouts of the sale window's datasets: the sale lines (over the empty table linchu, so that
// every opening gives an empty list) and the goods list (rows of kuchun).

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

// The sale lines: the bill line's record (rules/bills/linerecord.h), whose grid shows 编号, 名称, 单位, the
// quantity (titled 销售数量, or 销退数量 in a return), 单价, 金额 and 备注. 金额, 毛利, dianjie, shulian
// and dianweidianjie are calculated (saleline.h). The hidden 改价 marks a price the cashier typed (kept
// in the till only). The dataset must be closed.
void DeclareSaleLines(Platform::ClientDataSet& lines, bool isReturn);
// The quantity column's title in a sale or a return.
const char16_t* SaleQuantityLabel(bool isReturn);

inline const QString kTypedPriceField = QStringLiteral("改价");

// The goods columns the till reads; the list shows 编号, 名称, 单位, the stock in the row's unit
// (库存数量), 零售价 (单价), 销价1 to 销价4, 会员价, 品牌名, 规格 and 条码. The dataset must be closed.
void DeclareGoodsList(Platform::ClientDataSet& goods);

} // namespace Tolvin
