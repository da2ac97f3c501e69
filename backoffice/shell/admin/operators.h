#pragma once
// The rules of the operator table `chaozhuoyuan` and of the rights rows `qian`, without a window. Every
// read names its operator as a bound value; every change is applied through the dataset that read it,
// so it lands in that dataset's own table.

#include "rules/operators/operatorkinds.h"

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

using Rules::kBackOfficeOperator;
using Rules::kTillOperator;
// PickCodes that the rights editor writes before it opens the staff list.
constexpr int kPickBackOfficeOperator = 51;
constexpr int kPickTillOperator = 52;

// Opens the operator dataset on every operator ("Select * from chaozhuoyuan").
void OpenOperators(Platform::ClientDataSet& operators);

// Opens the rights dataset on the operator's rows, in the order they were created; when the operator has
// fewer rows than governed menu items (none, or rows stored before the last items were added), appends a
// row for each missing item first (edit and chakan unset) and applies them. Behind a view-only window,
// and for a till operator (whose rights are his till rights), the appended rows are shown and not stored.
void LoadOperatorRights(Platform::ClientDataSet& rights, const QString& name, const QString& code,
                        const QString& kind);

// Toggles a right of the current rights row by its column title and stores it at once: "修改" clears edit
// when set, else sets edit and chakan; "查看" flips chakan; any other title does nothing. False when
// nothing changed. A toggle the server refuses is taken back before its error is thrown.
bool ToggleRight(Platform::ClientDataSet& rights, const QString& columnTitle);

// Appends an operator made from a staff member, with no password and no till rights, and stores it; he
// stays the current operator. Returns the reason it was refused (a name that already is an operator),
// empty when stored. A row the server refuses is taken back before its error is thrown.
QString AddOperator(Platform::ClientDataSet& operators, const QString& name, const QString& code,
                    const QString& kind);

// Deletes the current operator and its rights rows together, in one transaction; the administrator and
// an empty list are left alone (false). The operator dataset is reopened afterwards.
bool DeleteOperator(Platform::ClientDataSet& operators, Platform::ClientDataSet& rights);

} // namespace Kavrel
