#include "backoffice/masterdata/pricing/goodspicks.h"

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
    prices.Append();
    Write(prices, QStringLiteral("商品编号"), GoodsValue(goods, QStringLiteral("编号")));
    Write(prices, QStringLiteral("商品名称"), GoodsValue(goods, QStringLiteral("名称")));
    Write(prices, QStringLiteral("原单价"), GoodsValue(goods, QStringLiteral("单价")));
    Write(prices, QStringLiteral("数量"), 1.0);
    Write(prices, QStringLiteral("开始日期"), now);
    Write(prices, QStringLiteral("结束日期"), now.addDays(30));
    Write(prices, QStringLiteral("操作员"), operatorName);
    Write(prices, QStringLiteral("操作日期"), now);
    prices.Post();
}

void AppendPromotionTarget(Platform::ClientDataSet& targets, const Platform::ClientDataSet& goods) {
    targets.Append();
    Write(targets, QStringLiteral("商品名称"), GoodsValue(goods, QStringLiteral("名称")));
    Write(targets, QStringLiteral("单位"), GoodsValue(goods, QStringLiteral("单位")));
    targets.Post();
}

} // namespace Kavrel
