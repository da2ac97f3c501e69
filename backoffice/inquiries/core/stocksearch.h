#pragma once
// The stock search of the stock status and the stock limit report over fact_kuchun: a search text that
// one column of the chosen kind contains (名称编号: the code or the name), and a warehouse, where
// "全部仓库" stands for the row of all warehouses together that the database keeps per goods item (仓库
// null). The limit report narrows the rows to those at or beyond their limits. Every value is bound.

#include "platform/dataset/boundquery.h"
#include "rules/providers/catalogue.h"

#include <QStringList>
#include <optional>

namespace Kavrel {

// The search kind box's items, "名称编号" first.
QStringList stockSearchKinds();

struct StockSearch {
    QString text;      // as typed; blanks around it do not count
    QString kind;      // the kind box's text, possibly typed
    QString warehouse; // the warehouse box's text
};

enum class StockLimitMode {
    Upper, // 上限: at or above the upper limit
    Lower, // 下限: at or below the lower limit
    Either // 上下限
};

// The statement of the search. A text under a kind that is no item gives the empty statement, on which
// the provider runs the one it ran last for the session. A limit that is null lets no row through.
Platform::BoundQuery stockSearchQuery(const StockSearch& search,
                                      std::optional<StockLimitMode> limits = std::nullopt);

} // namespace Kavrel
