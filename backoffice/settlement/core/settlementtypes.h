#pragma once
// The four settlement bills: receipts and payments against a customer or a supplier (收款单, 付款单), and
// income and expense bills against an income or expense type (收入单, 费用单). One window class serves
// each pair; the caption, taken from the menu's code, decides the number, the day column and the
// template.

#include <QString>
#include <optional>

namespace Kavrel {

enum class SettlementFamily {
    Partner,  // 收款单, 付款单: lines in shoukuan, a customer or supplier posted
    ItemType, // 收入单, 费用单: lines in shouri, no balance moved
};

struct SettlementType {
    QString caption;  // the bill type stored with every line
    int modeCode = 0; // FormModeTag of the menu item that opens it
    SettlementFamily family = SettlementFamily::Partner;
    bool incoming = true; // money comes in: 收款单, 收入单
    QString prefix;       // of the bill number: SK, HK, SR, HY
    QString counter;      // the baobiao column of the prefix: i10 .. i13
    QString templateFile; // under "report"
    QString itemTitle;    // the title of the item column
    QString dayColumn;    // the kehuchaxin column the total is added to
};

// The type of a caption; null for any other text.
const SettlementType* settlementTypeByCaption(const QString& caption);
// The type that a window of the family opens as for the code in FormModeTag; the family's first
// (收款单, 收入单) for any other code.
const SettlementType& settlementTypeByCode(SettlementFamily family, int modeCode);

// Where a family keeps its lines.
struct SettlementLineTable {
    QString table;                  // shoukuan, shouri
    QString provider;               // DataSetProvider16, DataSetProvider15
    QString itemColumn;             // 收款项目, 收入项目
    bool storesPartnerKind = false; // 客户类型
    // Opens the line set without rows.
    QString emptyQuery;
};
const SettlementLineTable& settlementLineTable(SettlementFamily family);

// The partner kinds of a receipt or payment, as the kind box offers them.
inline const QString kCustomerKind = QStringLiteral("客户");
inline const QString kSupplierKind = QStringLiteral("供应商");
bool isPartnerKind(const QString& kind);

// What a change of the kind box shows: the running number's label, and the item title a supplier
// brings (going back to 客户 keeps whatever title is shown). None for a text that is no kind.
struct KindLabels {
    QString numberLabel;              // 客户单号, 供应商单号
    std::optional<QString> itemTitle; // 付款项目 for a supplier
};
std::optional<KindLabels> labelsForKind(const QString& kind);

} // namespace Kavrel
