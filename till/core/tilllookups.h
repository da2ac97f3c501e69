#pragma once
// The lists the till offers: the front-desk operators of the login and the warehouses of the sale.

#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

// 姓名 of every operator whose 属性 is "前台操作员", in the server's order (operators on chaozhuoyuan).
QStringList FrontDeskOperatorNames(Platform::ClientDataSet& operators);

// 仓库名称 of every warehouse, in the server's order (warehouses on chancu).
QStringList WarehouseNames(Platform::ClientDataSet& warehouses);

} // namespace Tolvin
