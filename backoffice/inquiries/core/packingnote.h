#pragma once
// The packing note of a stock or sales quantity counted in a goods item's auxiliary unit: with 12 瓶 to
// the 箱, 41 瓶 read "1箱=12瓶,共3箱5瓶". The figures are taken in single precision as the lists compute
// them; the count of packs is truncated toward zero, so a negative quantity keeps a negative rest
// (-5 瓶 reads "共0箱-5瓶").

#include <QString>

namespace Kavrel {

struct PackedQuantity {
    double quantity = 0; // in the base unit
    double perPack = 0;  // base units per auxiliary unit; 0 or less: no note
    QString unit;        // 单位
    QString packUnit;    // 辅助单位
};

// The note, or "" when the goods item has no pack size.
QString PackingNote(const PackedQuantity& packed);

} // namespace Kavrel
