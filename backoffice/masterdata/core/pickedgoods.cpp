/*
 * Copies the goods list's current row into a new row of the asking window's dataset, where it
 * stays cached until that window sends it; a special price is the same pick with the retail price
 * taken along.
 */
#include "backoffice/masterdata/core/pickedgoods.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

void AppendPickedGoods(Platform::ClientDataSet& rows, const Platform::ClientDataSet& goods, bool withPrice,
                       const QString& operatorName, const QDateTime& now) {
    rows.Append();
    rows.FieldByName(QStringLiteral("商品编号"))
        ->SetValue(goods.FieldByName(QStringLiteral("编号"))->Value());
    rows.FieldByName(QStringLiteral("商品名称"))
        ->SetValue(goods.FieldByName(QStringLiteral("名称"))->Value());
    if (withPrice)
        rows.FieldByName(QStringLiteral("原单价"))
            ->SetValue(goods.FieldByName(QStringLiteral("单价"))->Value());
    rows.FieldByName(QStringLiteral("数量"))->SetValue(1.0);
    rows.FieldByName(QStringLiteral("开始日期"))->SetValue(now);
    // 结束日期 is now plus 30 calendar days at the same time of day, so a pick on day 1 of a 31-day
    // month ends on day 31.
    rows.FieldByName(QStringLiteral("结束日期"))->SetValue(now.addDays(30));
    rows.FieldByName(QStringLiteral("操作员"))->SetValue(operatorName);
    rows.FieldByName(QStringLiteral("操作日期"))->SetValue(now);
    // Post only moves the row into the dataset's cache; nothing reaches the server here.
    rows.Post();
}

void AppendSpecialPrice(Platform::ClientDataSet& prices, const Platform::ClientDataSet& goods,
                        const QString& operatorName, const QDateTime& now) {
    AppendPickedGoods(prices, goods, true, operatorName, now);
}

} // namespace Kavrel
