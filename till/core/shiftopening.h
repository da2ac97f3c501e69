#pragma once
// ShiftStartRow: the member-journal row (vipminxi) that opens a cashier's shift: 日期, 操作员, 备注
// "开始登录", 交班 false, and the opening cash in 登录金额. A cashier has an open shift while such a row
// of his with 交班 = 0 exists; the hand-over closes it on the server. The login opens it.

#include <QDateTime>
#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

// What a login found of the operator's shift.
enum class ShiftOpening {
    Opened,      // none was open: a new shift row was stored
    CashMissing, // one is open, but its row has no 登录金额 (the till stopped while the amount was asked)
    OpenAlready, // one is open with its opening cash
};
// The opening cash is asked for a new shift and for one whose row has none, or the hand-over would count
// no cash at the start.
inline bool AsksOpeningCash(ShiftOpening found) {
    return found != ShiftOpening::OpenAlready;
}

// Looks for the operator's open shift and, when there is none, appends the shift row and stores it at
// once. Where the cash is asked, the shift row is then current for StoreOpeningCash. Nothing is written
// for a shift that was open already. The look and the new row are one transaction under the counters'
// row, so that one cashier logging in on two tills at once opens one shift. A row the server refuses
// throws DataError with the server's message and leaves nothing pending.
ShiftOpening OpenShift(Platform::ClientDataSet& shifts, const QString& operatorName, const QDateTime& now);

// Writes the opening cash into the shift row OpenShift left current and stores it; a refusal throws as
// above.
void StoreOpeningCash(Platform::ClientDataSet& shifts, double amount);

} // namespace Tolvin
