#include "backoffice/masterdata/core/goodsrows.h"

namespace Kavrel {

GoodsRowKind GoodsRowKindOf(const QVariant& fujia, const QString& childPath) {
    if (!fujia.isNull() && fujia.toBool())
        return GoodsRowKind::ExtraUnit;
    return childPath.trimmed().isEmpty() ? GoodsRowKind::Goods : GoodsRowKind::Category;
}

} // namespace Kavrel
