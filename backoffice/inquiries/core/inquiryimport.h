#pragma once
// What the inquiries hand to the bill window when a row is double-clicked in import mode.

#include <QString>
#include <optional>

namespace Kavrel {

// The import mode flag of an inquiry opened from the menu: a double-click imports nothing.
inline const QString kNoImportMode = QStringLiteral("单据状态");

// The BillTypeCode that sets the bill window up to show a stored bill of that type; none for the types
// the window is not set up for by code (Pos销售, Pos退货, 维修单, 调拔单, ...).
std::optional<int> viewBillTypeCode(const QString& billType);

} // namespace Kavrel
