/*
 * Builds the alias maps of the windows: each is a fresh QHash from the name stored in `xianshi` to
 * the field name in the window's list dataset. ColumnSettings::Apply uses a name unchanged when it
 * has no alias.
 */
#include "backoffice/shell/columns/columnaliases.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

ColumnAliases CustomerColumnAliases() {
    // Several sums are generic fields F1 to F5 in the list; the settings rows name them by
    // meaning.
    return {{u"客户名称"_s, u"姓名"_s},        {u"销售金额"_s, u"F1"_s}, {u"销售退货"_s, u"F2"_s},
            {u"实收金额"_s, u"F3"_s},          {u"上欠数"_s, u"F4"_s},   {u"累计结欠"_s, u"F5"_s},
            {u"收款期限"_s, u"huankuanriqi"_s}};
}

ColumnAliases SupplierColumnAliases() {
    return {{u"编号"_s, u"供应商编号"_s}, {u"联系电话"_s, u"电话号码"_s}, {u"进货金额"_s, u"F1"_s},
            {u"进货退货"_s, u"F2"_s},     {u"实付金额"_s, u"F3"_s},       {u"上欠数"_s, u"F4"_s},
            {u"累计结欠"_s, u"F5"_s}};
}

ColumnAliases BillListColumnAliases() {
    return {{u"送货人"_s, u"songhuoren"_s}};
}

ColumnAliases BirthdayColumnAliases() {
    return {{u"持卡人"_s, u"持有人"_s}};
}

ColumnAliases GiftColumnAliases() {
    return {{u"每次赠送数量"_s, u"每次赠送量"_s}};
}

ColumnAliases MemberJournalAliases() {
    return {{u"持卡人"_s, u"持有人"_s}, {u"Pos销售金额"_s, u"Pos销售"_s}, {u"Pos退货金额"_s, u"Pos退货"_s}};
}

} // namespace Kavrel
