/*
 * Builds the goods list's search modes once, and the bound statements over kuchun for categories,
 * extra units and goods rows of a name.
 */
#include "backoffice/masterdata/core/goodsqueries.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

const QList<SearchMode>& GoodsSearchModes() {
    // The list is built on the first call and kept, so every caller gets the same one.
    static const QList<SearchMode> modes = [] {
        const QString notExtra = u"fujia is null"_s;
        QList<SearchMode> list{{u"名称编号"_s, {u"编号"_s, u"名称"_s, u"拼音码"_s}, 0, u"编号"_s},
                               {u"编号"_s, {u"编号"_s, u"拼音码"_s}, 0, u"编号"_s},
                               {u"名称"_s, {u"名称"_s, u"拼音码"_s}, 0, u"名称"_s}};
        // Five single-column modes, each named after its column, keep the database's order.
        for (const QString& column : {u"类别"_s, u"品牌名"_s, u"拼音码"_s, u"供应商"_s, u"厂商"_s})
            list.append({column, {column}, 0, {}});
        // Every mode, the first three included, excludes extra-unit rows.
        for (SearchMode& mode : list)
            mode.condition = notExtra;
        return list;
    }();
    return modes;
}

BoundQuery CategoryMembersQuery(const QString& childPath) {
    return {u"select * from kuchun where 母路径 = ?"_s, {childPath}};
}

BoundQuery ExtraUnitsQuery(const std::optional<QString>& name) {
    if (!name)
        return {u"select * from kuchun where 名称 = '******'"_s, {}};
    return {u"select * from kuchun where 名称 = ? and fujia = '1'"_s, {*name}};
}

BoundQuery GoodsRowsNamedQuery(const QString& name) {
    // Goods rows are those that are neither extra units (fujia set) nor categories (子路径 filled).
    return {u"select * from kuchun where fujia is null and (子路径 is null or 子路径 = '') and 名称 = ?"_s,
            {name}};
}

} // namespace Kavrel
