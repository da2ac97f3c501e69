#include "till/core/unpricedgoods.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "till/core/unsavedsale.h"

#include <cmath>

namespace Tolvin {

using namespace Qt::StringLiterals;

namespace {

QString valueAt(const Platform::ClientDataSet& lines, int row, const QString& name) {
    return lines.ValueAt(row, lines.FieldByName(name)->Index()).toString();
}

// “可乐”、“雪碧”
QString quoted(const QStringList& names) {
    QStringList each;
    for (const QString& name : names)
        each << u"“"_s + name + u"”"_s;
    return each.join(u"、"_s);
}

} // namespace

bool LineHasNoPrice(const Platform::ClientDataSet& lines, int row) {
    // A gift for the points has no price by design.
    if (!LineHoldsGoods(lines, row) || lines.ValueAt(row, lines.FieldByName(u"赠品"_s)->Index()).toBool())
        return false;
    // What the line shows and the save stores: the price to two decimals.
    const double price = lines.ValueAt(row, lines.FieldByName(u"单价"_s)->Index()).toDouble();
    return std::llround(price * 100) == 0;
}

UnpricedGoods FindUnpricedGoods(const Platform::ClientDataSet& lines) {
    UnpricedGoods found;
    if (!lines.Active())
        return found;
    for (int row = 0; row < lines.RecordCount(); ++row) {
        if (!LineHasNoPrice(lines, row))
            continue;
        if (found.firstLine < 0)
            found.firstLine = row;
        const QString name = Platform::TrimBlanks(valueAt(lines, row, u"名称"_s));
        if (!found.names.contains(name))
            found.names << name;
    }
    return found;
}

QString UnpricedGoodsHint(const QStringList& names, bool mayTypePrices) {
    return (mayTypePrices ? u"提示：商品%1没有单价，请在单价栏输入价格。"_s
                          : u"提示：商品%1没有单价，您没有修改单价的权限，请按F8删除或请管理员定价。"_s)
        .arg(quoted(names));
}

QString UnpricedSaleQuestion(const QStringList& names) {
    return u"商品%1没有单价，确实要按 0 元结账吗?"_s.arg(quoted(names));
}

} // namespace Tolvin
