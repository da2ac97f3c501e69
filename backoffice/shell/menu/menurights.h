#pragma once
// The operator's rights over the main menu. Each back-office operator owns rights rows in `qian`; the
// i-th row, in the order the rows were created, governs the i-th governed item (GovernedComponents),
// which is enabled when its 修改 (edit) or 查看 (chakan) flag is set. An item without a row is denied,
// so that an operator whose rights were never given, or could not be read, opens nothing governed.
// The administrator keeps every item.

#include <QList>
#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

inline const QString kAdministratorName = QStringLiteral("管理员");

// The enabled state of each governed item, in rights-row order. rowRights: one flag per rights row.
QList<bool> GovernedItemStates(bool administrator, const QList<bool>& rowRights);

// The rights flags of the operator's rows, in creation order, fetched through the rights dataset
// (provider DataSetProvider13). Throws Platform::DataError when the server cannot be asked.
QList<bool> ReadOperatorRights(Platform::ClientDataSet& rights, const QString& operatorName);

} // namespace Kavrel
