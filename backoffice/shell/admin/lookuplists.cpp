/*
 * Returns the fixed set of nine lookup lists, each pairing its tree caption with a select over its
 * whole table.
 */
#include "backoffice/shell/admin/lookuplists.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

const QList<LookupList>& LookupLists() {
    // Built once on the first call and shared by every later caller.
    static const QList<LookupList> lists{
        {u"单位"_s, u"Select * from dianwei"_s},
        {u"区域"_s, u"Select * from qiyu"_s},
        {u"付款方式"_s, u"Select * from hukuanfanshi"_s},
        {u"职务"_s, u"Select * from zhiwu"_s},
        {u"品牌"_s, u"Select * from pinpai"_s},
        {u"类别"_s, u"Select * from liebie"_s},
        {u"费用类别"_s, u"Select * from huiyougliebie"_s},
        {u"科室"_s, u"Select * from keshi"_s},
        {u"车号"_s, u"Select * from chehao"_s},
    };
    return lists;
}

} // namespace Kavrel
