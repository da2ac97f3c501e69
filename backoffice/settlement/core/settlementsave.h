#pragma once
// The save of a settlement bill: the checks in front of it, then the number, the lines, the partner's
// balances and ledger row (receipts and payments) and the row of the day, all in one transaction of the
// client's session, so that a failure on the way leaves nothing stored.

#include "backoffice/settlement/core/settlementbill.h"
#include "platform/dataset/appserver.h"

namespace Kavrel {

enum class SettlementStatus {
    Saved,   // stored: the window locks until another partner or type is chosen
    Stopped, // nothing to save (no lines, a total of 0.00, already saved, no kind): nothing shown
    Refused, // show the message; nothing was stored
    Failed,  // an error on the way: nothing is stored; show the error, the bill can be saved again
};

struct SettlementOutcome {
    SettlementStatus status = SettlementStatus::Stopped;
    QString message;
    bool focusKind = false; // the kind box holds no kind: it takes the focus
};

// A bill without lines, or whose lines come to 0.00.
inline const QString kNoAmountMessage = QStringLiteral("请输入金额");

// "第2行的金额过大，请重输。": a line's amount beyond what a goods bill's line may hold.
QString oversizedAmountMessage(int line);

// The checks of the save, in the window's order: no partner or type chosen ("请选择往来单位",
// "请选择收支类型"), 保存 disabled (nothing said), a line's amount beyond kMostLineMoney either way
// (oversizedAmountMessage), no lines or a total of "0.00" (kNoAmountMessage), and for receipts and payments
// a kind box that holds neither 客户 nor 供应商. None when the bill may be saved.
std::optional<SettlementOutcome> checkSettlement(const SettlementBill& bill, bool saveEnabled);

// Checks, then saves. On Saved the bill carries its number, the partner's running number and the
// balances before and after it.
SettlementOutcome saveSettlement(Platform::AppServer& server, SettlementBill& bill, bool saveEnabled);

} // namespace Kavrel
