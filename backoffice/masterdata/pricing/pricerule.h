#pragma once
// The automatic price rule `tiaojia`: its first row is the rule. 调价类型 names the goods column a price
// is computed from, 零售价 the mark-up in percent for the retail price.

#include <QString>
#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// The pick list of 调价类型, in this order.
inline const QStringList kPriceRuleBases = {QStringLiteral("最近进价"), QStringLiteral("进货均价"),
                                            QStringLiteral("参考进价")};

// Loads every column of `tiaojia` and gives the rule's columns their display widths. Throws DataError
// naming a required column the table lacks.
void OpenPriceRule(Platform::ClientDataSet& rule);

struct PriceRule {
    bool present = false;
    QString basis;     // 调价类型: a goods column of kPriceRuleBases
    double markup = 0; // 零售价, percent
};

// The rule as the readers take it: the first row; none when the table is empty.
PriceRule ReadPriceRule(Platform::ClientDataSet& rule);

} // namespace Kavrel
