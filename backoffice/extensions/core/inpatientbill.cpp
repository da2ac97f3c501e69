/*
 * Turns the inpatient fee list into a bill document for the shared save, derives and steps its
 * number from the sales counter, and reloads a stored list's rows into the fee-line set. Both
 * number functions read the counter through storedInpatientNumbers, using the sources of the
 * inpatient type and partner kind. LoadInpatientList replaces the lines with the recalled rows and
 * returns the header of the last row.
 */
#include "backoffice/extensions/core/inpatientbill.h"

#include "platform/dataset/clientdataset.h"
#include "rules/bills/billnumber.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

Rules::BillDocument InpatientBill(const InpatientHeader& header, const QList<Rules::BillLine>& lines) {
    Rules::BillDocument bill;
    bill.header.billType = kInpatientBillType;
    bill.header.partnerKind = header.partnerKind;
    bill.header.partner = header.patient;
    // The admission moment serves as both the bill date and the collection date.
    bill.header.billDate = header.admission;
    bill.header.collectionDate = header.admission;
    bill.header.warehouse = header.warehouse;
    bill.header.operatorName = header.operatorName;
    bill.lines = lines;
    // The totals add every line given, blank ones included; for example, quantities 2 and 1 with
    // amounts 10.00 and 5.50 give 3 and 15.50.
    for (const Rules::BillLine& line : lines) {
        bill.header.totalQuantity += line.quantity;
        bill.header.total += line.amount;
    }
    return bill;
}

namespace {

// The stored values MakeBillNumber reads: the sales counter.
QVariantList storedInpatientNumbers(Platform::AppServer* server, const Rules::NumberSources& sources) {
    // When no query can be built for these sources, there are no stored values, and the number
    // rules get an empty list.
    const std::optional<Platform::BoundQuery> query = Rules::numberSourcesQuery(sources, {});
    if (!query)
        return {};
    Platform::ClientDataSet stored;
    stored.SetRemoteServer(server);
    stored.ProviderName = Rules::Providers::kCounters;
    Platform::OpenQuery(stored, *query);
    QVariantList values;
    // Only the first row is read, one value per column, in column order.
    for (int column = 0; column < stored.FieldCount(); ++column)
        values << stored.ValueAt(0, column);
    return values;
}

Rules::NumberSources inpatientSources() {
    return Rules::numberSourcesFor(kInpatientBillType, kInpatientPartnerKind);
}

} // namespace

QString NextInpatientNumber(Platform::AppServer* server, const QDate& admission) {
    const Rules::NumberSources sources = inpatientSources();
    return Rules::nextNumbers(kInpatientBillType, sources, admission, storedInpatientNumbers(server, sources))
        .billNumber.value_or(QString());
}

std::optional<Rules::SteppedNumber> StepInpatientNumber(Platform::AppServer* server, const QString& shown,
                                                        int step) {
    const QVariantList stored = storedInpatientNumbers(server, inpatientSources());
    // The first stored value is the counter; an empty list gives an invalid value, which converts
    // to 0.
    return Rules::stepBillNumber(shown, step, stored.value(0).toLongLong());
}

std::optional<RecalledInpatientList> LoadInpatientList(Platform::AppServer* server, const QString& number,
                                                       Platform::ClientDataSet& lines) {
    // The set is emptied before the query is checked, so a recall that cannot run still shows no
    // lines.
    lines.Close();
    lines.CreateDataSet();
    const std::optional<Platform::BoundQuery> query = recallQuery(RecallMode::Original, number);
    if (!query)
        return std::nullopt;
    Platform::ClientDataSet rows;
    rows.SetRemoteServer(server);
    rows.ProviderName = Rules::Providers::kHistory;
    Platform::OpenQuery(rows, *query);
    std::optional<RecalledInpatientList> header;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        lines.Append();
        // Only fields of the data kind take recalled values; fields of other kinds, and names the
        // set lacks, are skipped.
        for (const auto& [field, value] : recalledLine(rows))
            if (Platform::Field* line = lines.FindField(field);
                line && line->Kind() == Platform::FieldKind::Data)
                line->SetValue(value);
        lines.Post();
        // This is overwritten on each row, so the header returned is the last row's; when there
        // are no rows it stays none.
        header = RecalledInpatientList{recalledHeader(rows), recalledBoxes(rows).warehouse};
    }
    return header;
}

} // namespace Kavrel
