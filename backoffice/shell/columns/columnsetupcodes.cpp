/*
 * Holds a fixed table, built once on first use, that links each FormModeTag code to a window
 * class, its `xianshi` title and its re-apply slot, with a lookup by code.
 */
#include "backoffice/shell/columns/columnsetupcodes.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

const QList<ColumnSetupCode>& ColumnSetupCodes() {
    static const QString apply = u"Button2Click"_s;
    // The codes are not sorted (950 sits between 909 and 910), so lookups scan every entry. Only
    // the 1000 entry has no title and calls Button12Click.
    static const QList<ColumnSetupCode> codes{
        {900, u"TForm25"_s, u"商品查询表"_s, apply},     {901, u"TForm28"_s, u"往来单位查询表"_s, apply},
        {902, u"TForm5"_s, u"客户资料表"_s, apply},      {903, u"TForm3"_s, u"供应商资料表"_s, apply},
        {904, u"TForm26"_s, u"内部职员资料表"_s, apply}, {905, u"TForm7"_s, u"商品资料表"_s, apply},
        {906, u"TForm11"_s, u"销售明细表"_s, apply},     {907, u"TForm12"_s, u"销售退货明细表"_s, apply},
        {908, u"TForm10"_s, u"进货明细表"_s, apply},     {909, u"TForm13"_s, u"进货退货明细表"_s, apply},
        {950, u"TForm45"_s, u"库存状况表"_s, apply},     {910, u"TForm52"_s, u"客户欠款追缴表"_s, apply},
        {911, u"TForm44"_s, u"促销特价商品表"_s, apply}, {912, u"TForm51"_s, u"库存上下限表"_s, apply},
        {941, u"TForm41"_s, u"班别查询"_s, apply},       {943, u"TForm43"_s, u"会员生日提示"_s, apply},
        {937, u"TForm37"_s, u"会员卡管理"_s, apply},     {935, u"TForm35"_s, u"会员礼品设置"_s, apply},
        {938, u"TForm38"_s, u"会员明细表"_s, apply},     {954, u"TForm54"_s, u"订单查询表"_s, apply},
        {955, u"TForm55"_s, u"车辆资料表"_s, apply},     {1000, u"TForm9"_s, QString(), u"Button12Click"_s},
    };
    return codes;
}

const ColumnSetupCode* FindColumnSetupCode(int code) {
    for (const ColumnSetupCode& entry : ColumnSetupCodes()) {
        // The first match wins. Returning the entry's address works because the list is a
        // function-local static that lives until the program ends.
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

} // namespace Kavrel
