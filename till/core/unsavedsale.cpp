#include "till/core/unsavedsale.h"

#include "platform/dataset/clientdataset.h"

namespace Tolvin {

bool LineHoldsGoods(const Platform::ClientDataSet& lines, int row) {
    return !lines.ValueAt(row, lines.FieldByName(QStringLiteral("名称"))->Index())
                .toString()
                .trimmed()
                .isEmpty();
}

bool HoldsUnsavedGoods(const Platform::ClientDataSet& lines, bool stored) {
    if (stored || !lines.Active())
        return false;
    for (int row = 0; row < lines.RecordCount(); ++row)
        if (LineHoldsGoods(lines, row))
            return true;
    return false;
}

} // namespace Tolvin
