/*
 * Applies the dataset's pending changes; on a refusal it cancels them all and throws DataError
 * with the first error's message.
 */
#include "till/core/storerows.h"

#include "platform/dataset/clientdataset.h"

namespace Tolvin {

void StoreOrThrow(Platform::ClientDataSet& data) {
    if (data.ApplyUpdates(-1) == 0)
        return;
    const QString message = Platform::RefusalForUser(data.UpdateErrors().constFirst().message);
    data.CancelUpdates();
    throw Platform::DataError(message);
}

} // namespace Tolvin
