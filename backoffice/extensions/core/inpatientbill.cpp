#include "backoffice/extensions/core/inpatientbill.h"

#include "backoffice/extensions/core/inpatientfees.h"

namespace Kavrel {

BillDocument InpatientBill(const InpatientHeader& header, const QList<InpatientFeeLine>& lines) {
    BillDocument bill;
    bill.header.billType = kInpatientBillType;
    bill.header.partnerKind = header.partnerKind;
    bill.header.partner = header.patient;
    bill.header.billDate = header.admission;
    bill.header.collectionDate = header.admission;
    bill.header.warehouse = header.warehouse;
    bill.header.operatorName = header.operatorName;
    for (const InpatientFeeLine& fee : lines) {
        BillLine line;
        line.code = fee.code;
        line.barcode = fee.barcode;
        line.name = fee.name;
        line.category = fee.category;
        line.brand = fee.brand;
        line.model = fee.model;
        line.unit = fee.unit;
        line.path = fee.path;
        line.remark = fee.remark;
        line.quantity = fee.quantity;
        line.price = fee.price;
        line.discount = fee.discount;
        line.factor = fee.factor;
        line.averageCost = fee.averageCost;
        line.commissionRate = fee.commissionRate;
        // A blank line has no amount; the list computes no gross profit.
        if (line.named())
            line.amount = FeeLineAmountsOf(fee.quantity, fee.price, fee.discount, fee.factor, 0).amount;
        bill.header.totalQuantity += line.quantity;
        bill.header.total += line.amount;
        bill.lines.append(line);
    }
    return bill;
}

} // namespace Kavrel
