#include "backoffice/extensions/core/inpatientbill.h"

#include "backoffice/bills/core/billnumber.h"
#include "platform/dataset/clientdataset.h"

namespace Kavrel {

BillDocument InpatientBill(const InpatientHeader& header, const QList<BillLine>& lines) {
    BillDocument bill;
    bill.header.billType = kInpatientBillType;
    bill.header.partnerKind = header.partnerKind;
    bill.header.partner = header.patient;
    bill.header.billDate = header.admission;
    bill.header.collectionDate = header.admission;
    bill.header.warehouse = header.warehouse;
    bill.header.operatorName = header.operatorName;
    bill.lines = lines;
    for (const BillLine& line : lines) {
        bill.header.totalQuantity += line.quantity;
        bill.header.total += line.amount;
    }
    return bill;
}

QString NextInpatientNumber(Platform::AppServer* server, const QDate& admission) {
    const NumberSources sources = numberSourcesFor(kInpatientBillType, kInpatientPartnerKind);
    const std::optional<Platform::BoundQuery> query = numberSourcesQuery(sources, {});
    if (!query)
        return {};
    Platform::ClientDataSet stored;
    stored.SetRemoteServer(server);
    stored.ProviderName = QStringLiteral("DataSetProvider12");
    Platform::OpenQuery(stored, *query);
    QVariantList values;
    for (int column = 0; column < stored.FieldCount(); ++column)
        values << stored.ValueAt(0, column);
    return nextNumbers(kInpatientBillType, sources, admission, values).billNumber.value_or(QString());
}

} // namespace Kavrel
