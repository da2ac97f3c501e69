#pragma once
// The salesman and customer statements of yewukehu: which bill lines a statement covers and its per-goods
// or per-customer figures.

#include "platform/dataset/datapacket.h"

#include <QString>

namespace Sedran {

class SqlRunner;

struct StatementFilter {
    enum class Party { All, Salesman, Customer };
    Party party = Party::All;
    QString name;  // the salesman or customer (right-trimmed)
    QString goods; // narrows to one goods name when not empty
    QString from;  // "yyyy-MM-dd HH:mm:ss"
    QString to;
    bool empty = false; // a statement without lines
};

enum class StatementGrouping { PerGoods, PerCustomer };

struct StatementTotals {
    double quantity = 0; // sold less returned
    double amount = 0;
    double giftQuantity = 0;
    double profit = 0;
};

// The sales-side bill lines of the statement, every shanchaxin column, in date order.
Platform::DataPacket statementLines(const SqlRunner& sql, const StatementFilter& filter);

// One row per goods or per customer: 编号, 名称, 单位, 销售数量, 销售金额, 退货数量, 退货金额, 赠品数量,
// 赠品金额, 毛利, 辅助单位, 辅助数量. Quantities are in base units.
Platform::DataPacket statementSummary(const SqlRunner& sql, const StatementFilter& filter,
                                      StatementGrouping grouping, StatementTotals* totals = nullptr);

} // namespace Sedran
