#pragma once
// The cashier's till rights, columns of his operator row (chaozhuoyuan) set in the back office's rights
// editor. Each is read afresh by name when it is needed, so that a right changed in the back office counts
// at once.

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

// A sale with a typed price, saved by a cashier who no longer has A1.
inline const QString kNoPriceRightMessage = QStringLiteral("没有修改单价的权限，不能过帐。");

// A1 "允许修改单价": the cashier may type a line's price.
bool MayChangePrices(Platform::ClientDataSet& operatorRow, const QString& operatorName);
// A3 "允许欠款": the cashier may post a sale whose tender falls short.
bool MaySellOnCredit(Platform::ClientDataSet& operatorRow, const QString& operatorName);
// Whether the typed text is the cashier's password (the drawer's password dialog).
bool CashierPasswordMatches(Platform::ClientDataSet& operatorRow, const QString& operatorName,
                            const QString& typed);

} // namespace Tolvin
