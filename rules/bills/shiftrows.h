#pragma once
// The member journal's rows that belong to a cashier's shift at the till: the login row that opens it
// and the till's bills with their gift rows. The back office's member bills journal under an operator's
// name with 交班 false as well, but their money went into the office's cash, not into the till's drawer:
// they neither open a shift nor count in its figures, so a cashier who also writes bills in the office
// hands over what his till took.

#include <QString>

namespace Rules {

inline const QString kShiftStartNote = QStringLiteral("开始登录");

// A condition on vipminxi, joined with AND to the operator's and 交班's; no parameters of its own.
inline const QString kTillShiftRows =
    QStringLiteral("(单据类型 IN ('Pos销售', 'Pos退货') OR 备注 = '开始登录')");

} // namespace Rules
