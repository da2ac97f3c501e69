#pragma once
// What a goods pick appends to the asking window's rows: the goods list's current row (编号, 名称, 单价)
// as a gift (`liping`) or a special price (`teshan`); the new row stays cached until that window sends it.

#include <QDateTime>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// Appends the goods row's code and name (and with withPrice its retail price as 原单价), 数量 1, valid
// from now for 30 days, with the operator and now as 操作员 and 操作日期.
void AppendPickedGoods(Platform::ClientDataSet& rows, const Platform::ClientDataSet& goods, bool withPrice,
                       const QString& operatorName, const QDateTime& now);

// Special prices: the pick with the retail price; 特价 and 备注 are left for the user.
void AppendSpecialPrice(Platform::ClientDataSet& prices, const Platform::ClientDataSet& goods,
                        const QString& operatorName, const QDateTime& now);

} // namespace Kavrel
