/*
 * Holds the table of the four settlement bill types and answers lookups on it: by caption, by
 * family and menu code, the line table of a family, and the labels of a partner kind. The data
 * lives in function-local statics built on first use, so the pointers and references returned stay
 * valid for as long as the program runs.
 */
#include "backoffice/settlement/core/settlementtypes.h"

#include "rules/providers/catalogue.h"

#include <QList>

namespace Kavrel {

namespace {

// Order matters: within each family, the first entry (收款单, 收入单) is the one settlementTypeByCode
// falls back to.
const QList<SettlementType>& types() {
    using F = SettlementFamily;
    static const QList<SettlementType> all{
        {QStringLiteral("收款单"), 5, F::Partner, true, QStringLiteral("SK"), QStringLiteral("i10"),
         QStringLiteral("shoukuan.fr3"), QStringLiteral("收款项目"), QStringLiteral("收款")},
        {QStringLiteral("付款单"), 6, F::Partner, false, QStringLiteral("HK"), QStringLiteral("i11"),
         QStringLiteral("fukuan.fr3"), QStringLiteral("付款项目"), QStringLiteral("付款")},
        {QStringLiteral("收入单"), 10, F::ItemType, true, QStringLiteral("SR"), QStringLiteral("i12"),
         QStringLiteral("shouri.fr3"), QStringLiteral("收入项目"), QStringLiteral("收入")},
        {QStringLiteral("费用单"), 11, F::ItemType, false, QStringLiteral("HY"), QStringLiteral("i13"),
         QStringLiteral("huiyong.fr3"), QStringLiteral("费用项目"), QStringLiteral("费用")},
    };
    return all;
}

} // namespace

const SettlementType* settlementTypeByCaption(const QString& caption) {
    for (const SettlementType& t : types())
        if (t.caption == caption)
            return &t;
    return nullptr;
}

// Returns the family's entry with the code, or else the family's first. For example, (Partner, 6)
// gives 付款单, while (Partner, 10) gives 收款单 because 收入单 is not a Partner type.
const SettlementType& settlementTypeByCode(SettlementFamily family, int modeCode) {
    const SettlementType* first = nullptr;
    for (const SettlementType& t : types()) {
        if (t.family != family)
            continue;
        if (t.modeCode == modeCode)
            return t;
        if (!first)
            first = &t;
    }
    // first is set by the time the loop ends, because each family has two entries in the table.
    return *first;
}

const SettlementLineTable& settlementLineTable(SettlementFamily family) {
    static const SettlementLineTable partner{
        QStringLiteral("shoukuan"), Rules::Providers::kPaymentLines, QStringLiteral("收款项目"), true,
        QStringLiteral("select *  From  shoukuan  where 日期 = '*******' ")};
    // Income and expense lines store no partner kind, so the window adds no 客户类型 field for them.
    static const SettlementLineTable itemType{
        QStringLiteral("shouri"), Rules::Providers::kIncomeLines, QStringLiteral("收入项目"), false,
        QStringLiteral("select *  From  shouri  where 日期 = '*******' ")};
    return family == SettlementFamily::Partner ? partner : itemType;
}

// The comparison is exact: text with surrounding spaces, or an empty kind box, is no partner kind.
bool isPartnerKind(const QString& kind) {
    return kind == kCustomerKind || kind == kSupplierKind;
}

std::optional<KindLabels> labelsForKind(const QString& kind) {
    if (kind == kCustomerKind)
        return KindLabels{QStringLiteral("客户单号"), std::nullopt};
    if (kind == kSupplierKind)
        return KindLabels{QStringLiteral("供应商单号"), QStringLiteral("付款项目")};
    // Empty or any other text yields nullopt, and the caller then changes no label.
    return std::nullopt;
}

} // namespace Kavrel
