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

// Looks for the operator's open shift and, when there is none, appends the shift row and stores it at
// once; the row stays current for StoreOpeningCash. True when a new shift was opened, false when one
// was open already (nothing is written). The look and the new row are one transaction under the
// counters' row, so that one cashier logging in on two tills at once opens one shift. A row the server
// refuses throws DataError with the server's message and leaves nothing pending.
bool OpenShift(Platform::ClientDataSet& shifts, const QString& operatorName, const QDateTime& now);

// Writes the opening cash into the shift row just opened and stores it; a refusal throws as above.
void StoreOpeningCash(Platform::ClientDataSet& shifts, double amount);

} // namespace Tolvin
