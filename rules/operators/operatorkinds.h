#pragma once
// The kinds of operator (属性 in chaozhuoyuan): where each works.

#include <QString>

namespace Rules {

inline const QString kBackOfficeOperator = QStringLiteral("后台操作员");
inline const QString kTillOperator = QStringLiteral("前台操作员");

} // namespace Rules
