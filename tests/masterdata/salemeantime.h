#pragma once
// A sale saved by another client while a list is open, as the till or a bill window saves it: it posts
// the goods' stock and latest price and, on credit, the customer's balance and running number.

#include "rules/bills/billsave.h"

#include <QTest>

// Sells `quantity` of the goods to the customer at `price`, nothing taken (all of it on the customer's
// balance) unless `paid`.
inline bool sellMeanwhile(Platform::AppServer& till, const QString& goods, const QString& customer,
                          double quantity, double price, bool paid = false) {
    Rules::BillDocument sale;
    sale.header.billType = QStringLiteral("销售单");
    sale.header.partnerKind = QStringLiteral("客户");
    sale.header.partner = customer;
    sale.header.billDate = QDateTime::currentDateTime();
    sale.header.collectionDate = sale.header.billDate;
    sale.header.warehouse = QStringLiteral("主仓");
    sale.header.operatorName = QStringLiteral("管理员");
    Rules::BillLine line;
    line.name = goods;
    line.unit = QStringLiteral("瓶");
    line.quantity = quantity;
    line.price = price;
    line.amount = quantity * price;
    sale.lines = {line};
    sale.header.total = line.amount;
    sale.header.totalQuantity = quantity;
    sale.header.received = paid ? line.amount : 0;
    const Rules::SaveOutcome outcome = Rules::saveBill(till, sale, true);
    if (outcome.status != Rules::SaveStatus::Saved)
        qWarning() << "the sale was not saved:" << outcome.message;
    return outcome.status == Rules::SaveStatus::Saved;
}
