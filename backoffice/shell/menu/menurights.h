#pragma once
// The operator's rights over the main menu. Each back-office operator owns rights rows in `qian`; the
// i-th row, in the order the rows were created, governs the i-th governed item (GovernedComponents).
// 修改 (edit) gives the item whole; 查看 (chakan) alone opens its window view-only, where nothing is
// stored; either enables the item. An item without a row is denied, so that an operator whose rights were
// never given, or could not be read, opens nothing governed. The administrator keeps every item whole.

#include <QList>
#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

inline const QString kAdministratorName = QStringLiteral("管理员");

enum class ItemRight { None, View, Edit };

// The right one rights row gives by its two flags.
ItemRight RightOfRow(bool edit, bool view);

// The right over each governed item, in rights-row order. rows: the operator's rows' rights.
QList<ItemRight> GovernedItemRights(bool administrator, const QList<ItemRight>& rows);

// The rights of the operator's rows, in creation order, fetched through the rights dataset (provider
// DataSetProvider13). Throws Platform::DataError when the server cannot be asked.
QList<ItemRight> ReadOperatorRights(Platform::ClientDataSet& rights, const QString& operatorName);

} // namespace Kavrel
