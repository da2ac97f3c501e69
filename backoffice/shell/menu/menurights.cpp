#include "backoffice/shell/menu/menurights.h"

#include "backoffice/shell/menu/menuitems.h"
#include "platform/dataset/clientdataset.h"

namespace Kavrel {

QList<bool> GovernedItemStates(bool administrator, const QList<bool>& rowRights) {
    QList<bool> states(kGovernedItemCount, administrator);
    if (!administrator) {
        for (int i = 0; i < kGovernedItemCount && i < rowRights.size(); ++i)
            states[i] = rowRights[i];
    }
    return states;
}

QList<bool> ReadOperatorRights(Platform::ClientDataSet& rights, const QString& operatorName) {
    rights.Close();
    rights.SetFiltered(false);
    rights.CommandText = QStringLiteral("Select * from qian where xinming = ?");
    rights.Params() = {Platform::Param{QString(), Platform::FieldType::Text, operatorName}};
    rights.Open();
    const Platform::Field* edit = rights.FieldByName(QStringLiteral("edit"));
    const Platform::Field* view = rights.FieldByName(QStringLiteral("chakan"));
    QList<bool> flags;
    for (rights.First(); !rights.Eof(); rights.Next())
        flags.append(edit->AsBoolean() || view->AsBoolean());
    return flags;
}

} // namespace Kavrel
