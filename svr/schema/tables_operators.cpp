// Operators and rights, settings, column settings and the lookup lists.

#include "svr/schema/tabledefs.h"

namespace Sedran::TableDefs {

using namespace Qt::StringLiterals;
using F = Platform::FieldType;

// Builds the operator and rights tables, the report and column-display settings, and nine lookup
// lists. Only qian passes Order::Insertion, and the only columns carrying kPosted are baobiao's
// sixteen Int columns i1 to i16. baobiao has no key columns; its Text 100 columns A1 to A4 share
// names, but not types, with chaozhuoyuan's Bool columns A1 to A9.
QList<TableDef> operatorTables() {
    // chaozhuoyuan keys on 姓名, not 编号, and qian keys on Xinming. xianshi keys on the pair 表名 and
    // 字段名, each Text 20, which is the width in GBK bytes that TextOrder::gbkLength measures: a
    // column name of six Chinese characters takes 12 of them, and a table name such as shanchaxin
    // takes 10. Each lookup list from dianwei to chehao is one Text 20 column that is also its
    // key. In dianwei, pinpai, qiyu, liebie, huiyougliebie, zhiwu and hukuanfanshi that column is
    // named 名称, while keshi names it 科室 and chehao names it 车号.
    return {
        table(u"chaozhuoyuan"_s,
              {
                  {u"编号"_s, F::Text, 20},
                  {u"姓名"_s, F::Text, 30},
                  {u"Pass"_s, F::Text, 128}, // wide enough for a salted hash
                  {u"Power"_s, F::Text, 20},
                  {u"属性"_s, F::Text, 20},
                  {u"状态"_s, F::Text, 10},
                  {u"A1"_s, F::Bool, 0},
                  {u"A2"_s, F::Bool, 0},
                  {u"A3"_s, F::Bool, 0},
                  {u"A4"_s, F::Bool, 0},
                  {u"A5"_s, F::Bool, 0},
                  {u"A6"_s, F::Bool, 0},
                  {u"A7"_s, F::Bool, 0},
                  {u"A8"_s, F::Bool, 0},
                  {u"A9"_s, F::Bool, 0},
              },
              {u"姓名"_s}),
        table(u"qian"_s,
              {
                  {u"Xinming"_s, F::Text, 20},
                  {u"Pianhao"_s, F::Text, 15},
                  {u"Qianxian"_s, F::Text, 30},
                  {u"edit"_s, F::Bool, 0},
                  {u"chakan"_s, F::Bool, 0},
                  {u"Yinxi"_s, F::Bool, 0},
              },
              {u"Xinming"_s}, {}, Order::Insertion),
        table(u"baobiao"_s,
              {
                  {u"i1"_s, F::Int, 0, kPosted},  {u"i2"_s, F::Int, 0, kPosted},
                  {u"i3"_s, F::Int, 0, kPosted},  {u"i4"_s, F::Int, 0, kPosted},
                  {u"i5"_s, F::Int, 0, kPosted},  {u"i6"_s, F::Int, 0, kPosted},
                  {u"i7"_s, F::Int, 0, kPosted},  {u"i8"_s, F::Int, 0, kPosted},
                  {u"i9"_s, F::Int, 0, kPosted},  {u"i10"_s, F::Int, 0, kPosted},
                  {u"i11"_s, F::Int, 0, kPosted}, {u"i12"_s, F::Int, 0, kPosted},
                  {u"i13"_s, F::Int, 0, kPosted}, {u"i14"_s, F::Int, 0, kPosted},
                  {u"i15"_s, F::Int, 0, kPosted}, {u"i16"_s, F::Int, 0, kPosted},
                  {u"A1"_s, F::Text, 100},        {u"A2"_s, F::Text, 100},
                  {u"A3"_s, F::Text, 100},        {u"A4"_s, F::Text, 100},
              }),
        table(u"xianshi"_s,
              {
                  {u"表名"_s, F::Text, 20},
                  {u"字段名"_s, F::Text, 20},
                  {u"显示"_s, F::Bool, 0},
                  {u"宽度"_s, F::Int, 0},
                  {u"打印"_s, F::Bool, 0},
                  {u"编号"_s, F::Text, 10},
                  {u"数值"_s, F::Bool, 0},
              },
              {u"表名"_s, u"字段名"_s}),
        table(u"dianwei"_s,
              {
                  {u"名称"_s, F::Text, 20},
              },
              {u"名称"_s}),
        table(u"pinpai"_s,
              {
                  {u"名称"_s, F::Text, 20},
              },
              {u"名称"_s}),
        table(u"qiyu"_s,
              {
                  {u"名称"_s, F::Text, 20},
              },
              {u"名称"_s}),
        table(u"liebie"_s,
              {
                  {u"名称"_s, F::Text, 20},
              },
              {u"名称"_s}),
        table(u"huiyougliebie"_s,
              {
                  {u"名称"_s, F::Text, 20},
              },
              {u"名称"_s}),
        table(u"zhiwu"_s,
              {
                  {u"名称"_s, F::Text, 20},
              },
              {u"名称"_s}),
        table(u"hukuanfanshi"_s,
              {
                  {u"名称"_s, F::Text, 20},
              },
              {u"名称"_s}),
        table(u"keshi"_s,
              {
                  {u"科室"_s, F::Text, 20},
              },
              {u"科室"_s}),
        table(u"chehao"_s,
              {
                  {u"车号"_s, F::Text, 20},
              },
              {u"车号"_s}),
    };
}

} // namespace Sedran::TableDefs
