#pragma once
// The trade detail lists: the stored bill lines (shanchaxin) of one bill type between two days, narrowed
// by at most one condition that the key box names, with each line's amount calculated on the client.
// One pattern, configured four times (purchases, sales, sales returns, purchase returns).

#include "platform/dataset/boundquery.h"
#include "platform/dataset/declarefields.h"

#include <QDate>
#include <QStringList>

namespace Kavrel {

enum class TradeDetailKind { Purchase, Sale, SaleReturn, PurchaseReturn };

struct TradeDetailConfig {
    TradeDetailKind kind;
    QString caption;     // also the print title and the 表名 of its column settings
    QString billType;    // 单据类型
    QString partnerKey;  // 供应商 or 客户名称: filters 往来单位
    int columnSetupCode; // 906 … 909
};

const TradeDetailConfig& tradeDetailConfig(TradeDetailKind kind);

// The key box's items: 全部 first; other keys may be typed.
QStringList tradeDetailKeys(const TradeDetailConfig& config);

struct TradeDetailSearch {
    QDate from;
    QDate to;
    QString key;  // compared exactly: a text that is no key of the list adds no condition
    QString text; // as typed; all blank adds no condition, whatever the key
};

// The lines of the bill type within the whole days, with the key's condition, every value bound.
Platform::BoundQuery tradeDetailQuery(const TradeDetailConfig& config, const TradeDetailSearch& search);

// 金额 of a stored line: quantity × discount factor × price. A line in an extra unit stores its quantity
// in that unit and the unit's own price (5 boxes at a box's price), as the bill saved it: its 附加数量
// (fujiashulian) is already in the price, and multiplying by it again showed a purchase of 90 as 1,080.
double TradeLineAmount(double quantity, double price, double discount);
// The calculated fields of the current line (金额); the list dataset's OnCalcFields.
void CalculateTradeLine(Platform::ClientDataSet& lines);
// Lines of goods that are not consumables are tinted.
bool TradeLineTinted(const QVariant& consumable);

} // namespace Kavrel
