#include "backoffice/masterdata/goods/goodssearch.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

struct ModeSpec {
    const char* name;
    QStringList columns;
    const char* order;
};

const QList<ModeSpec>& Specs() {
    static const QList<ModeSpec> specs{{"名称编号", {u"编号"_s, u"名称"_s, u"拼音码"_s}, "编号"},
                                       {"编号", {u"编号"_s, u"拼音码"_s}, "编号"},
                                       {"名称", {u"名称"_s, u"拼音码"_s}, "名称"},
                                       {"类别", {u"类别"_s}, ""},
                                       {"品牌名", {u"品牌名"_s}, ""},
                                       {"拼音码", {u"拼音码"_s}, ""},
                                       {"供应商", {u"供应商"_s}, ""},
                                       {"厂商", {u"厂商"_s}, ""}};
    return specs;
}

} // namespace

const QStringList& GoodsSearchModes() {
    static const QStringList modes = [] {
        QStringList names;
        for (const ModeSpec& spec : Specs())
            names << QString::fromUtf8(spec.name);
        return names;
    }();
    return modes;
}

GoodsQuery GoodsSearchQuery(const QString& mode, const QString& text) {
    for (const ModeSpec& spec : Specs()) {
        if (mode != QString::fromUtf8(spec.name))
            continue;
        GoodsQuery query;
        QStringList tests;
        const QString pattern = u'%' + text.trimmed() + u'%';
        for (const QString& column : spec.columns) {
            tests << column + QStringLiteral(" like ?");
            query.values << pattern;
        }
        query.sql = QStringLiteral("select * from kuchun where (fujia is null) and (%1)")
                        .arg(tests.join(QStringLiteral(" or ")));
        if (*spec.order)
            query.sql += QStringLiteral(" order by ") + QString::fromUtf8(spec.order);
        return query;
    }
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
    list.Params().clear();
    for (const QVariant& value : query.values)
        list.Params().append({QString(), Platform::FieldType::Text, value});
    list.Open();
}

} // namespace Kavrel
