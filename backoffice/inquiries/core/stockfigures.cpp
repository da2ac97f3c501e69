#include "backoffice/inquiries/core/stockfigures.h"

#include "backoffice/bills/core/printheader.h"
#include "backoffice/inquiries/core/packingnote.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "platform/dataset/formatfloat.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace stockfigures {

float single(const ClientDataSet& rows, const QString& name) {
    return float(rows.FieldByName(name)->AsFloat());
}

constexpr int kNoteBytes = 20;

} // namespace stockfigures

void StockCalcFields(ClientDataSet& rows) {
    using stockfigures::single;
    const float quantity = single(rows, u"库存数量"_s);
    rows.FieldByName(u"库存金额"_s)->SetValue(double(quantity * single(rows, u"进货均价"_s)));
    if (Platform::Field* note = rows.FindField(u"数量备注"_s)) {
        const PackedQuantity packed{quantity, single(rows, u"辅助数量"_s),
                                    rows.FieldByName(u"单位"_s)->AsString(),
                                    rows.FieldByName(u"辅助单位"_s)->AsString()};
        note->SetValue(CutToWidth(PackingNote(packed), stockfigures::kNoteBytes));
    }
}

StockTotals stockTotals(ClientDataSet& rows) {
    float quantity = 0;
    float value = 0;
    Platform::ForEachRow(rows, [&] {
        value += stockfigures::single(rows, u"库存金额"_s);
        quantity += stockfigures::single(rows, u"库存数量"_s);
    });
    rows.First();
    return {quantity, value};
}

QStringList stockTotalsPanels(const StockTotals& totals) {
    return {u"库存数量："_s + Platform::formatFloat(u"0"_s, totals.quantity),
            u"库存金额："_s + Platform::formatFloat(u"0.00"_s, totals.value)};
}

bool stockRowTinted(const QVariant& subPath) {
    return !subPath.isNull() && !subPath.toString().isEmpty();
}

bool lowStockTinted(const QVariant& quantity, const QVariant& lowerLimit) {
    return !(float(quantity.toDouble()) > float(lowerLimit.toDouble()));
}

} // namespace Kavrel
