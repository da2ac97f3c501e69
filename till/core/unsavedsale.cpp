#include "till/core/unsavedsale.h"

#include "platform/dataset/clientdataset.h"

namespace Tolvin {

bool HoldsUnsavedGoods(const Platform::ClientDataSet& lines, bool stored) {
    if (stored || !lines.Active())
        return false;
    const int name = lines.FieldByName(QStringLiteral("名称"))->Index();
    for (int row = 0; row < lines.RecordCount(); ++row)
        if (!lines.ValueAt(row, name).toString().trimmed().isEmpty())
            return true;
    return false;
}

} // namespace Tolvin
