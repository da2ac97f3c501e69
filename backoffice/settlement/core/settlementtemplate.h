#pragma once
// What a settlement bill's print hands its template: the template file, the fields of the lines
// ("frxDBDataset1") and of the print header ("frxDBDataset2") under the names templates use (every other
// field is kept from them), the header's values, and the title: the shop's header line A1 followed by the
// bill type in brackets ("某某商店[收款单]").

#include "backoffice/settlement/core/settlementtypes.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// A field offered to templates: the dataset's field name and the name templates know it by.
using TemplateFields = QList<std::pair<QString, QString>>;
const TemplateFields& settlementLineFields(SettlementFamily family);
const TemplateFields& settlementHeaderFields(SettlementFamily family);

QString settlementPrintTitle(const QString& headerLine, const SettlementType& type);

// What the print header takes from the window, as its boxes show it.
struct SettlementPrintValues {
    const SettlementType* type = nullptr;
    QString partnerKind;     // 客户 or 供应商; empty for income and expense bills
    QString partner;         // 客户 and 供应商名称 (cut to their widths)
    QString billNumber;      // 单据号
    QString partnerNumber;   // 客户单号
    QDateTime billDate;      // 日期, the date part
    QString operatorName;    // 操作员
    QString total;           // 合计金额 ("0.00"); 人民币大写 is its amount in words
    QString previousBalance; // 上结欠
    QString balance;         // 累计结欠
    QString phone;           // 客户电话 of a customer, 供应商电话 of a supplier
};

// Refetches the header dataset, fills its first row (a new local one when the table holds none) and
// posts it locally; it is never sent back.
void FillSettlementPrintHeader(Platform::ClientDataSet& header, const SettlementPrintValues& values);

} // namespace Kavrel
