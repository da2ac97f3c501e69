#pragma once
// A settlement bill as the save takes it: the window's boxes and lines as plain values.

#include "backoffice/settlement/core/settlementtypes.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

namespace Kavrel {

struct SettlementLine {
    QString item;    // 收款项目 / 收入项目
    QVariant amount; // 金额 as typed; null for a line without one
    QString remark;  // 备注

    bool numbered() const { return !item.isEmpty(); } // 行号 is shown only on a line with an item
};

struct SettlementBill {
    const SettlementType* type = nullptr;
    QString partnerKind;         // 客户 or 供应商 (the kind box); empty for income and expense bills
    QString partner;             // the partner or the income or expense type, as the box shows it
    QDateTime billDate;          // the picker: the date chosen and the time the window opened
    QList<SettlementLine> lines; // in grid order, blank lines included
    // The save attempt (rules/bills/saveattempt.h): made by the save when empty; the window gives the one
    // whose answer was lost again when it saves the same bill after it was found not stored.
    QString attempt{};

    // Set by the save.
    QString billNumber;
    int partnerNumber = 0;      // the partner's running number of this bill
    double previousBalance = 0; // the partner's balance before the bill (上欠数)
    double balance = 0;         // and after it (累计结欠)
};

// A line's amount as the bill counts, shows and stores it: to the cent (an empty amount counts 0), so that
// the lines of the print and of the detail list add up to the total that moved the balance.
double lineAmount(const SettlementLine& line);
// The bill total: the lines' amounts added.
double settlementTotal(const QList<SettlementLine>& lines);
// An amount as the total box and the balance boxes show it: "0.00".
QString amountText(double amount);

} // namespace Kavrel
