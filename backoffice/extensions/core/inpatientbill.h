#pragma once
// The inpatient fee list as the shared save takes it: the list is stored as a bill of the type "住院清单"
// (numbered and moving stock as a sale, without partner ledger or member points), one history row per
// named fee line. The window fills the header and the lines from its controls and hands the document to
// saveBill (backoffice/bills/core/billsave.h).

#include "backoffice/bills/core/billdocument.h"

namespace Kavrel {

inline const QString kInpatientBillType = QStringLiteral("住院清单");
// The caption of the list's hidden partner-kind button, stored as 客户类型.
inline const QString kInpatientPartnerKind = QStringLiteral("客户(F2)");

struct InpatientHeader {
    QString patient;     // 姓名 as typed
    QDateTime admission; // 入院日期: the list's date
    QString warehouse;   // the first warehouse
    QString operatorName;
    QString partnerKind = kInpatientPartnerKind;
};

// A fee line as the window holds it; the amount follows from quantity, price and discount.
struct InpatientFeeLine {
    QString code, barcode, name, category, brand, model, unit, path, remark;
    double quantity = 0;
    double price = 0;
    double discount = 0;       // percent; 0 for none
    double factor = 0;         // 附加数量: base units per unit; 0 for the base unit
    double averageCost = 0;    // 进货均价
    double commissionRate = 0; // 提成比率
};

BillDocument InpatientBill(const InpatientHeader& header, const QList<InpatientFeeLine>& lines);

} // namespace Kavrel
