#pragma once
// The retail customer: the customer of every till sale without a member's card. The till finds it by its
// name (its system card names it as 对应客户) and makes it, numbered "系统增加", when it is missing.

#include <QString>

namespace Rules {

inline const QString kRetailCustomer = QStringLiteral("零售客户");
// The number of the retail customer and the mark of the till's system card.
inline const QString kSystemMark = QStringLiteral("系统增加");

} // namespace Rules
