#pragma once
// What a goods pick appends to the special prices. The goods row
// is the goods list's current row (编号, 名称, 单价, 单位); the new row stays cached until 保存.

#include <QDateTime>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// Special prices (`teshan`): goods code and name, 原单价 the retail price, 数量 1, valid from now for 30
// days, the operator and now as 操作员 and 操作日期. 特价 and 备注 are left for the user.
void AppendSpecialPrice(Platform::ClientDataSet& prices, const Platform::ClientDataSet& goods,
                        const QString& operatorName, const QDateTime& now);

} // namespace Kavrel
