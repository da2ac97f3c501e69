/*
 * Builds the goods list's search statements over table kuchun: each named mode matches the typed
 * text anywhere in any of its columns, among rows whose fujia is null. Further helpers list a
 * category's members by 母路径 and the goods rows of one name, and RunGoodsQuery loads a statement
 * with its bound values into a list dataset.
 */
#include "backoffice/masterdata/goods/goodssearch.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

struct ModeDef {
    const char* name;
    QStringList columns;
    const char* order;
};

const QList<ModeDef>& ModeDefs() {
    static const QList<ModeDef> defs{{"名称编号", {u"编号"_s, u"名称"_s, u"拼音码"_s}, "编号"},
                                     {"编号", {u"编号"_s, u"拼音码"_s}, "编号"},
                                     {"名称", {u"名称"_s, u"拼音码"_s}, "名称"},
                                     {"类别", {u"类别"_s}, ""},
                                     {"品牌名", {u"品牌名"_s}, ""},
                                     {"拼音码", {u"拼音码"_s}, ""},
                                     {"供应商", {u"供应商"_s}, ""},
                                     {"厂商", {u"厂商"_s}, ""}};
    return defs;
}

} // namespace

const QStringList& GoodsSearchModes() {
    static const QStringList modes = [] {
        QStringList names;
        for (const ModeDef& def : ModeDefs())
            names << QString::fromUtf8(def.name);
        return names;
    }();
    return modes;
}

GoodsQuery GoodsSearchQuery(const QString& mode, const QString& text) {
    for (const ModeDef& def : ModeDefs()) {
        if (mode != QString::fromUtf8(def.name))
            continue;
        GoodsQuery query;
        QStringList tests;
        // Only blanks around the text are dropped; % and _ in it stay wildcards, and an empty text
        // gives '%%', which matches every row whose column is not null.
        const QString pattern = u'%' + text.trimmed() + u'%';
        for (const QString& column : def.columns) {
            tests << column + QStringLiteral(" like ?");
            query.values << pattern;
        }
        query.sql = QStringLiteral("select * from kuchun where (fujia is null) and (%1)")
                        .arg(tests.join(QStringLiteral(" or ")));
        if (*def.order)
            query.sql += QStringLiteral(" order by ") + QString::fromUtf8(def.order);
        return query;
    }
    // A mode name not in the table yields an empty statement with no values.
    return {};
}

GoodsQuery CategoryMembersQuery(const QString& childPath) {
    return {QStringLiteral("select * from kuchun where 母路径 = ?"), {childPath}};
}

} // namespace Kavrel

namespace Kavrel {

GoodsQuery GoodsRowsNamedQuery(const QString& name) {
    return {QStringLiteral(
                "select * from kuchun where fujia is null and (子路径 is null or 子路径 = '') and 名称 = ?"),
            {name}};
}

void RunGoodsQuery(Platform::ClientDataSet& list, const GoodsQuery& query) {
    list.Close();
    list.CommandText = query.sql;
    // Parameters are cleared before appending, so none from the previous statement stay bound;
    // each value binds as text by position.
    list.Params().clear();
    for (const QVariant& value : query.values)
        list.Params().append({QString(), Platform::FieldType::Text, value});
    list.Open();
}

} // namespace Kavrel
