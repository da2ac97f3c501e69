/*
 * Builds the message for rows the server refused: the count covers every refused row, while each
 * user-facing reason appears once below it after removeDuplicates.
 */
#include "backoffice/masterdata/core/refusedrows.h"

#include "platform/dataset/clientdataset.h"

#include <QStringList>

namespace Kavrel {

QString RefusedRowsText(const QList<Platform::UpdateError>& errors) {
    QStringList reasons;
    for (const Platform::UpdateError& error : errors)
        reasons << Platform::RefusalForUser(error.message);
    reasons.removeDuplicates();
    return QStringLiteral("有%1条记录未能保存:\n").arg(errors.size()) + reasons.join(u'\n');
}

} // namespace Kavrel
