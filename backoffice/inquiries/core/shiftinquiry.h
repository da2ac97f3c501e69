#pragma once
// The till's shifts as the back office reads them: the finished shifts (banbei) of a range of days, with
// their seven money sums, and the open shifts, each computed by pilianluri "11" for one front-desk
// operator and shown as one row of danbanxinxi's layout.

#include "platform/dataset/boundquery.h"
#include "platform/dataset/datapacket.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// The finished-shift search: the filter column's text (only "操作员" filters) and the name as typed.
struct ShiftSearch {
    QDate from;
    QDate to;
    QString filterColumn;
    QString cashier;
};

// The shifts whose end lies within the whole days, of the cashier when one is typed (blanks count).
Platform::BoundQuery FinishedShiftsQuery(const ShiftSearch& search);
// The seven sums of those shifts, as columns Column1 to Column7.
Platform::BoundQuery FinishedShiftSumsQuery(const ShiftSearch& search);
// The seven status panels: each label followed by its sum as "0.00" (a missing or empty sum reads 0).
QStringList ShiftSumPanels(const QVariantList& sums);

// pilianluri's parameters for the open-shift figures of one operator.
QList<Platform::Param> OpenShiftParams(const QString& operatorName, const QDateTime& now);

// The figures pilianluri "11" returns for one operator, by position (column7 is not used).
struct ShiftFigures {
    double sales = 0;    // column1: Pos销售
    double received = 0; // column2: 实收金额
    double returns = 0;  // column3: Pos退货
    double paidOut = 0;  // column4: 实付金额
    double bills = 0;    // column5: bills + 1, 0 without an open shift
    QString start;       // column6
    double drawer = 0;   // column8: cash in the drawer at the start
};

// One row of the open-shift list.
struct OpenShiftRow {
    QString operatorName; // 操作员
    double bills = 0;     // 开单张数
    double sales = 0;     // Pos销售
    double received = 0;  // 实收金额
    double returns = 0;   // Pos退货
    double paidOut = 0;   // 实付金额
    QString start;        // 开始时间
    QString end;          // 结束时间: the moment of reading
    double drawer = 0;    // 当班时钱箱金额
    QString due;          // 应交金额: received − paid out + drawer, "0.00"
};

// The row of an operator whose shift is open (column5 above 0), else none.
std::optional<OpenShiftRow> OpenShift(const QString& operatorName, const ShiftFigures& figures,
                                      const QDateTime& now);
// The figures of the procedure's row (its columns column1 to column8); all zero when it returned none.
ShiftFigures ShiftFiguresOf(Platform::ClientDataSet& result);

} // namespace Kavrel
