/*
 * Opens the whole tiaojia table with display widths for the eight rule columns, and reads its
 * first row as the PriceRule.
 */
#include "backoffice/masterdata/pricing/pricerule.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

namespace {

struct RuleColumn {
    const char16_t* name;
    int width;
};

constexpr RuleColumn kRuleColumns[] = {{u"调价类型", 10}, {u"调价类型1", 10}, {u"零售价", 6}, {u"会员价", 6},
                                       {u"销价1", 6},     {u"销价2", 6},      {u"销价3", 6},  {u"销价4", 6}};

} // namespace

void OpenPriceRule(Platform::ClientDataSet& rule) {
    rule.Close();
    rule.CommandText = QStringLiteral("Select * from tiaojia");
    rule.Open();
    // A column missing from the table makes FieldByName fail before the rest of the widths and
    // NotifyFieldsChanged.
    for (const RuleColumn& column : kRuleColumns)
        rule.FieldByName(QString::fromUtf16(column.name))->DisplayWidth = column.width;
    rule.NotifyFieldsChanged();
}

PriceRule ReadPriceRule(Platform::ClientDataSet& rule) {
    if (rule.IsEmpty())
        return {};
    // Leaves the dataset positioned on its first row.
    rule.First();
    return {true, rule.FieldByName(QStringLiteral("调价类型"))->AsString(),
            rule.FieldByName(QStringLiteral("零售价"))->AsFloat()};
}

} // namespace Kavrel
