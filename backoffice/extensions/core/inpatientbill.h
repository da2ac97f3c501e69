#pragma once
// The inpatient fee list as the shared save takes it: the list is stored as a bill of the type "住院清单"
// (numbered and moving stock as a sale, without partner ledger or member points), one history row per
// named fee line. The window fills the header and the lines from its controls and hands the document to
// saveBill (backoffice/bills/core/billsave.h).

#include "backoffice/bills/core/billdocument.h"

namespace Platform {
class AppServer;
}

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

// The fee lines as the window holds them (ReadBillLines), blank lines included; totals from their amounts.
BillDocument InpatientBill(const InpatientHeader& header, const QList<BillLine>& lines);

// MakeBillNumber of a list: the admission date, "XS" and the sales counter + 1, as a sale would get it;
// the save takes the real number itself.
QString NextInpatientNumber(Platform::AppServer* server, const QDate& admission);

} // namespace Kavrel
