#pragma once
// The windows whose `xianshi` rows name a field otherwise than their list dataset does: alias -> field.
// A window hands its map to its ColumnSettings.

#include <QHash>
#include <QString>

namespace Kavrel {

using ColumnAliases = QHash<QString, QString>;

ColumnAliases CustomerColumnAliases(); // 客户资料 (TForm5), 客户欠款追缴 (TForm52)
ColumnAliases SupplierColumnAliases(); // 供应商资料 (TForm3)
ColumnAliases BillListColumnAliases(); // 单据查询, 往来单位查询, the four detail lists, 订单查询
ColumnAliases BirthdayColumnAliases(); // 会员生日提示 (TForm43)
ColumnAliases GiftColumnAliases();     // 会员礼品设置 (TForm35)
ColumnAliases MemberJournalAliases();  // 会员明细 (TForm38)

} // namespace Kavrel
