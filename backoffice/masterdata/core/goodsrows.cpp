/*
 * Sorts a kuchun row into goods, extra unit or category by its fujia and 子路径, and checks whether
 * the current goods row may become an extra unit by counting the goods rows that share its name.
 */
#include "backoffice/masterdata/core/goodsrows.h"

#include "backoffice/masterdata/core/goodsqueries.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

GoodsRowKind GoodsRowKindOf(const QVariant& fujia, const QString& childPath) {
    // fujia decides first, and a null counts as not an extra unit.
    if (!fujia.isNull() && fujia.toBool())
        return GoodsRowKind::ExtraUnit;
    // A path of blanks only counts as empty, so the row is goods.
    return childPath.trimmed().isEmpty() ? GoodsRowKind::Goods : GoodsRowKind::Category;
}

GoodsRowKind CurrentRowKind(const Platform::ClientDataSet& goods) {
    return GoodsRowKindOf(goods.FieldByName(u"fujia"_s)->Value(), goods.FieldByName(u"子路径"_s)->AsString());
}

bool MayBecomeExtraUnit(const Platform::ClientDataSet& goods) {
    if (CurrentRowKind(goods) != GoodsRowKind::Goods)
        return false;
    Platform::ClientDataSet namesakes;
    namesakes.SetRemoteServer(goods.RemoteServer());
    namesakes.ProviderName = Rules::Providers::kAnySql;
    Platform::OpenQuery(namesakes, GoodsRowsNamedQuery(goods.FieldByName(u"名称"_s)->AsString()));
    // More than one goods row must carry the name: two rows named X allow it, a single one does
    // not.
    return namesakes.RecordCount() > 1;
}

} // namespace Kavrel
