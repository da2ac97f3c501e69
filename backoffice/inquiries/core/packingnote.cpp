/*
 * Builds the packing note text from a PackedQuantity by dividing the quantity by the pack size in
 * single precision.
 */
#include "backoffice/inquiries/core/packingnote.h"

#include "platform/dataset/formatfloat.h"

namespace Kavrel {

QString PackingNote(const PackedQuantity& packed) {
    const float quantity = float(packed.quantity);
    const float perPack = float(packed.perPack);
    // Written as a negation so that a NaN pack size also returns the empty note, just as 0 or less
    // does.
    if (!(perPack > 0))
        return {};
    const qint64 packs = qint64(quantity / perPack);
    const float rest = quantity - float(packs) * perPack;
    const QString whole = QStringLiteral("0");
    return QStringLiteral("1") + packed.packUnit + QLatin1Char('=') + Platform::formatFloat(whole, perPack) +
           packed.unit + QStringLiteral(",共") + QString::number(packs) + packed.packUnit +
           Platform::formatFloat(whole, rest) + packed.unit;
}

} // namespace Kavrel
