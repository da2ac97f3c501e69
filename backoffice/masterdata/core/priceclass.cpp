/*
 * Converts a customer's price class between the goods price column stored for it and the name the
 * customer box shows, using one pair table for both directions.
 */
#include "backoffice/masterdata/core/priceclass.h"

#include <QHash>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const QList<std::pair<QString, QString>>& namedColumns() {
    static const QList<std::pair<QString, QString>> pairs{
        {u"销价1"_s, u"批发"_s}, {u"销价2"_s, u"商场"_s}, {u"销价3"_s, u"分店"_s}};
    return pairs;
}

} // namespace

QString PriceClassName(const QString& stored) {
    if (stored == u"零售价"_s || stored == u"会员价"_s)
        return stored;
    for (const auto& [column, name] : namedColumns())
        if (stored == column)
            return name;
    // Any other stored value, such as 销价4, yields an empty name.
    return QString();
}

QString PriceClassStored(const QString& text) {
    for (const auto& [column, name] : namedColumns())
        if (text == name)
            return column;
    return text;
}

} // namespace Kavrel
