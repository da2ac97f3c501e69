#include "backoffice/masterdata/pricing/goodspicks.h"

#include "backoffice/masterdata/common/pickmode.h"
#include "platform/dataset/clientdataset.h"

namespace Kavrel {

namespace {

QVariant GoodsValue(const Platform::ClientDataSet& goods, const QString& field) {
    return goods.FieldByName(field)->Value();
}

void Write(Platform::ClientDataSet& rows, const QString& field, const QVariant& value) {
    rows.FieldByName(field)->SetValue(value);
}

} // namespace

void AppendSpecialPrice(Platform::ClientDataSet& prices, const Platform::ClientDataSet& goods,
                        const QString& operatorName, const QDateTime& now) {
    AppendPickedGoods(prices, goods, true, operatorName, now);
}

void AppendPromotionTarget(Platform::ClientDataSet& targets, const Platform::ClientDataSet& goods) {
    targets.Append();
    Write(targets, QStringLiteral("商品名称"), GoodsValue(goods, QStringLiteral("名称")));
    Write(targets, QStringLiteral("单位"), GoodsValue(goods, QStringLiteral("单位")));
    targets.Post();
}

} // namespace Kavrel
