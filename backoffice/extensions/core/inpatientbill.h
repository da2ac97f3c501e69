#pragma once
// The inpatient fee list as the shared save takes it: the list is stored as a bill of the type "住院清单"
// (numbered and moving stock as a sale, without partner ledger or member points), one history row per
// named fee line. The window fills the header and the lines from its controls and hands the document to
// saveBill (rules/bills/billsave.h).

#include "backoffice/bills/core/billrecall.h"
#include "rules/bills/billdocument.h"
#include "rules/bills/billnumber.h"

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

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
Rules::BillDocument InpatientBill(const InpatientHeader& header, const QList<Rules::BillLine>& lines);

// MakeBillNumber of a list: the admission date, "XS" and the sales counter + 1, as a sale would get it;
// the save takes the real number itself.
QString NextInpatientNumber(Platform::AppServer* server, const QDate& admission);

// StepBillNumber of a list (前单 -1, 后单 +1): within 1 and the last number the sales counter issued.
std::optional<Rules::SteppedNumber> StepInpatientNumber(Platform::AppServer* server, const QString& shown,
                                                        int step);

// The header boxes a recalled list sets, as its last stored row holds them.
struct RecalledInpatientList {
    RecalledHeader header;
    QString warehouse; // 仓库 -> ComboBox1
};

// LoadStoredBill "原始凭证": the stored rows of the number (lists and sales alike) as fee lines, the set
// emptied first; the header of the last row, none when no bill has the number. Reads only.
std::optional<RecalledInpatientList> LoadInpatientList(Platform::AppServer* server, const QString& number,
                                                       Platform::ClientDataSet& lines);

} // namespace Kavrel
