/*
 * Turns an operator's rows in `qian` into one ItemRight per row, then lays those over a default
 * list for the governed items.
 */
#include "backoffice/shell/menu/menurights.h"

#include "backoffice/shell/menu/menuitems.h"
#include "platform/dataset/clientdataset.h"

namespace Kavrel {

ItemRight RightOfRow(bool edit, bool view) {
    // The editor sets 查看 with 修改, but a row whose 查看 was cleared afterwards still edits.
    if (edit)
        return ItemRight::Edit;
    return view ? ItemRight::View : ItemRight::None;
}

QList<ItemRight> GovernedItemRights(bool administrator, const QList<ItemRight>& rows) {
    // Every governed item starts as Edit for the administrator, whose rows are then ignored, and
    // as None for anyone else.
    QList<ItemRight> rights(kGovernedItemCount, administrator ? ItemRight::Edit : ItemRight::None);
    if (!administrator) {
        // Rows beyond kGovernedItemCount are dropped, and missing rows leave None: for example, 3
        // rows give 58 denied items.
        for (int i = 0; i < kGovernedItemCount && i < rows.size(); ++i)
            rights[i] = rows[i];
    }
    return rights;
}

QList<ItemRight> ReadOperatorRights(Platform::ClientDataSet& rights, const QString& operatorName) {
    // The dataset is closed before its command changes, and its filter is cleared so that every
    // row of the operator is counted.
    rights.Close();
    rights.SetFiltered(false);
    rights.CommandText = QStringLiteral("Select * from qian where xinming = ?");
    rights.Params() = {Platform::Param{QString(), Platform::FieldType::Text, operatorName}};
    rights.Open();
    const Platform::Field* edit = rights.FieldByName(QStringLiteral("edit"));
    const Platform::Field* view = rights.FieldByName(QStringLiteral("chakan"));
    QList<ItemRight> rows;
    // Rows are taken in the order the dataset returns them; each row's position decides which item
    // it governs.
    for (rights.First(); !rights.Eof(); rights.Next())
        rows.append(RightOfRow(edit->AsBoolean(), view->AsBoolean()));
    return rows;
}

} // namespace Kavrel
