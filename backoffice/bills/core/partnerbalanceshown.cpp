#include "backoffice/bills/core/partnerbalanceshown.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"

namespace Kavrel {

std::optional<double> NamedPartnerBalance(const Platform::ClientDataSet& list, const QString& nameField,
                                          const QString& name) {
    const QString wanted = Platform::TrimBlanks(name);
    if (!list.Active() || wanted.isEmpty())
        return std::nullopt;
    const int nameColumn = list.FieldByName(nameField)->Index();
    const int balanceColumn = list.FieldByName(QStringLiteral("F5"))->Index();
    // Read row by row, so that the row the drop-down list marks stays where it is.
    for (int row = 0; row < list.RecordCount(); ++row)
        if (Platform::TrimBlanks(list.ValueAt(row, nameColumn).toString()) == wanted)
            return list.ValueAt(row, balanceColumn).toDouble();
    return std::nullopt;
}

} // namespace Kavrel
