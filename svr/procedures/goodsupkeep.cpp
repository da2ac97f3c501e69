#include "platform/dataset/dataerror.h"
#include "svr/procedures/factku.h"
#include "svr/procedures/goodsrows.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"

namespace Sedran {

// The goods list offers goods rows and category rows, and after a drill-down also extra-unit rows, some
// of them marked with F2 on goods that have no goods row of that name; any of them goes with every row
// filed under its name. Only a name that no row carries is an error.
ProcedureResult deleteGoods(const SqlRunner& sql, const ProcParams& params) {
    const QString name = params.text(QStringLiteral("@oldminchen"));
    if (!sql.scalar(QStringLiteral("SELECT 1 FROM kuchun WHERE 名称 = ? LIMIT 1"), {name}).isValid())
        throw Platform::DataError(QStringLiteral("商品“%1”不存在").arg(name));
    holdGoodsRow(sql, name);
    ProcedureResult result;
    result.rowsAffected = sql.runCount(QStringLiteral("DELETE FROM kuchun WHERE 名称 = ?"), {name});
    sql.run(QStringLiteral("DELETE FROM fact_kuchun WHERE ") + factRowsWhere(), {name});
    return result;
}

// After the goods box stored the goods row: its stock rows repeat the new data, and a rename carries the
// extra-unit and stock rows filed under the former name along.
ProcedureResult followGoods(const SqlRunner& sql, const ProcParams& params) {
    const QString name = params.text(QStringLiteral("@minchen"));
    const QString former =
        params.has(QStringLiteral("@oldminchen")) ? params.text(QStringLiteral("@oldminchen")) : QString();
    const QString filedUnder = former.isEmpty() ? name : former;
    loadGoods(sql, name);

    QStringList sets{QStringLiteral("名称 = ?")};
    QVariantList values{name};
    static const char* const texts[][2] = {
        {"编号", "@pianhao"},         {"类别", "@leibei"},       {"单位", "@dianwei"},
        {"规格", "@guige"},           {"拼音码", "@pinyinma"},   {"品牌名", "@pinpai"},
        {"条码", "@tiaoma"},          {"型号", "@xinhao"},       {"厂商", "@chanshan"},
        {"图片路径", "@tupianlujin"}, {"供应商", "@gonyinshan"}, {"产地", "@chandi"}};
    for (const auto& pair : texts) {
        const QString param = QString::fromLatin1(pair[1]);
        if (params.has(param)) {
            sets.append(QString::fromUtf8(pair[0]) + QStringLiteral(" = ?"));
            values.append(params.text(param));
        }
    }
    static const char* const prices[][2] = {{"单价", "@dianjie"},   {"销价1", "@xiaojie1"},
                                            {"销价2", "@xiaojie2"}, {"销价3", "@xiaojie3"},
                                            {"销价4", "@xiaojie4"}, {"会员价", "@huiyuanjie"}};
    for (const auto& pair : prices) {
        if (const auto price = params.number(QString::fromLatin1(pair[1]))) {
            sets.append(QString::fromUtf8(pair[0]) + QStringLiteral(" = ?"));
            values.append(roundMoney(*price));
        }
    }
    values.append(filedUnder);
    ProcedureResult result;
    result.rowsAffected = sql.runCount(QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2")
                                           .arg(sets.join(QStringLiteral(", ")), factRowsWhere()),
                                       values);
    if (!former.isEmpty() && former != name)
        result.rowsAffected += sql.runCount(
            QStringLiteral("UPDATE kuchun SET 名称 = ? WHERE fujia IS NOT NULL AND ") + goodsRowsWhere(),
            {name, former});
    return result;
}

ProcedureResult dropOrderLines(const SqlRunner& sql, const ProcParams& params) {
    const QString order = params.text(QStringLiteral("@minchen"));
    ProcedureResult result;
    if (order.isEmpty())
        return result; // lines without a number belong to no order
    result.rowsAffected = sql.runCount(
        QStringLiteral("DELETE FROM shanding WHERE ") + sameText(QStringLiteral("单据号")), {order});
    return result;
}

} // namespace Sedran
