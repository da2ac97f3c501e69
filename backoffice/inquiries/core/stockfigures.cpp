/*
 * Computes the calculated stock fields of the current row, sums stock over a list, formats those
 * sums as panels, and decides row tints. StockCalcFields works on whichever row the dataset is on.
 * stockTotals walks every row and then moves to the first.
 */
#include "backoffice/inquiries/core/stockfigures.h"

#include "backoffice/bills/core/printheader.h"
#include "backoffice/inquiries/core/packingnote.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "platform/dataset/formatfloat.h"
#include "rules/bills/postingvalues.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace stockfigures {

double number(const ClientDataSet& rows, const QString& name) {
    // Uses FieldByName rather than FindField, so each column read through this helper must be
    // present in the dataset.
    return rows.FieldByName(name)->AsFloat();
}

constexpr int kNoteBytes = 20;

} // namespace stockfigures

void StockCalcFields(ClientDataSet& rows) {
    using stockfigures::number;
    const double quantity = number(rows, u"库存数量"_s);
    // Rounded as shown, so that the total is the sum of the values the rows show.
    rows.FieldByName(u"库存金额"_s)->SetValue(Rules::roundCents(quantity * number(rows, u"进货均价"_s)));
    if (Platform::Field* note = rows.FindField(u"数量备注"_s)) {
        const PackedQuantity packed{quantity, number(rows, u"辅助数量"_s),
                                    rows.FieldByName(u"单位"_s)->AsString(),
                                    rows.FieldByName(u"辅助单位"_s)->AsString()};
        note->SetValue(CutToWidth(PackingNote(packed), stockfigures::kNoteBytes));
    }
}

StockTotals stockTotals(ClientDataSet& rows) {
    StockTotals totals;
    Platform::ForEachRow(rows, [&] {
        totals.value += stockfigures::number(rows, u"库存金额"_s);
        totals.quantity += stockfigures::number(rows, u"库存数量"_s);
    });
    // Moves to the first row after the walk, whichever row was current before.
    rows.First();
    return totals;
}

QStringList stockTotalsPanels(const StockTotals& totals) {
    return {u"库存数量："_s + Platform::formatFloat(u"0"_s, totals.quantity),
            u"库存金额："_s + Platform::formatFloat(u"0.00"_s, totals.value)};
}

bool stockRowTinted(const QVariant& subPath) {
    // A null sub-path and an empty one both leave the row untinted.
    return !subPath.isNull() && !subPath.toString().isEmpty();
}

bool lowStockTinted(const QVariant& quantity, const QVariant& lowerLimit) {
    // Written as "not above" so that equal values tint; a null on either side reads as 0, so a row
    // with both null tints.
    return !(quantity.toDouble() > lowerLimit.toDouble());
}

} // namespace Kavrel
