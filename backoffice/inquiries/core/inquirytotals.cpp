/*
 * Sums the quantity, amount and profit columns of a row set, turns those sums into the status-bar
 * panel texts, and decides the tint of bill and order lines from a counter or a state.
 * inquiryTotals feeds totalsPanels. The two tint tests stand alone and take the texts the caller
 * reads from the current row.
 */
#include "backoffice/inquiries/core/inquirytotals.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "platform/dataset/formatfloat.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

InquiryTotals inquiryTotals(Platform::ClientDataSet& rows) {
    InquiryTotals totals;
    // A column the dataset lacks leaves a null pointer here, and that column then adds 0 per row,
    // so the sums still come out on lists without it.
    const Platform::Field* quantity = rows.FindField(u"数量"_s);
    const Platform::Field* amount = rows.FindField(u"金额"_s);
    const Platform::Field* profit = rows.FindField(u"毛利"_s);
    Platform::ForEachRow(rows, [&] {
        totals.quantity += quantity ? quantity->AsFloat() : 0;
        totals.amount += amount ? amount->AsFloat() : 0;
        totals.profit += profit ? profit->AsFloat() : 0;
        ++totals.rows;
    });
    return totals;
}

QStringList totalsPanels(const InquiryTotals& totals) {
    using Platform::formatFloat;
    return {u"合计数量："_s + formatFloat(u"0"_s, totals.quantity),
            u"合计金额："_s + formatFloat(u"0.00"_s, totals.amount),
            u"合计毛利："_s + formatFloat(u"0.00"_s, totals.profit),
            QString(),
            QString(),
            u"REC："_s + QString::number(totals.rows)};
}

bool billRowTinted(const QString& partnerTyped, const QString& partnerNumber, const QString& billNumber) {
    // With a partner typed, a bill number of ten characters or fewer leaves an empty counter,
    // which reads as 0 and is untinted; a negative odd counter gives -1 from % and still tints.
    const QString counter = partnerTyped.isEmpty() ? partnerNumber : billNumber.mid(10);
    return counter.trimmed().toLongLong() % 2 != 0;
}

bool orderRowTinted(const QString& state) {
    return state.trimmed() != u"未处理"_s;
}

} // namespace Kavrel
