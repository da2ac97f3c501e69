/*
 * Builds the statements for finished shifts and their sums, formats those sums as status panels,
 * and reads open shifts. OpenShiftParams gives the procedure's inputs, ShiftFiguresOf reads its
 * result row, and OpenShift turns those figures into a list row. FinishedShiftsQuery and
 * FinishedShiftSumsQuery share one where clause, so both cover the same shifts.
 */
#include "backoffice/inquiries/core/shiftinquiry.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/dataset/formatfloat.h"
#include "rules/bills/shiftfigures.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::BoundQuery;
using Platform::FieldType;
using Platform::Param;

namespace shiftinquiry {

const QString kMoney = u"0.00"_s;

// The range of whole days and, when one is typed, the cashier.
BoundQuery shiftCondition(const ShiftSearch& search) {
    // Shifts are selected by their end time, so a shift that started before the first day but
    // ended within the range is included.
    BoundQuery where{u" where 结束时间 >= ? and 结束时间 <= ?"_s,
                     {Platform::dayStartText(search.from), Platform::dayEndText(search.to)}};
    // Only the filter column 操作员 adds the cashier condition; under any other column the cashier
    // text is ignored.
    if (search.filterColumn == u"操作员"_s && !search.cashier.isEmpty()) {
        where.sql += u" and 操作员 = ?"_s;
        where.values << search.cashier;
    }
    return where;
}

QString momentText(const QDateTime& moment) {
    return Platform::dateTimeText(moment);
}

Param shiftText(const char* name, const QString& value) {
    return {QString::fromUtf8(name), FieldType::Text, value};
}

} // namespace shiftinquiry

BoundQuery FinishedShiftsQuery(const ShiftSearch& search) {
    BoundQuery query = shiftinquiry::shiftCondition(search);
    // The clause starts with a space, so prepending the select gives a well-formed statement.
    query.sql.prepend(u"Select * from banbei"_s);
    return query;
}

BoundQuery FinishedShiftSumsQuery(const ShiftSearch& search) {
    BoundQuery query = shiftinquiry::shiftCondition(search);
    // The seven sums come out in the order of ShiftSumPanels' labels, and that function matches
    // them by position only.
    query.sql.prepend(u"Select sum(Pos销售) as Column1, sum(实收金额) as Column2, sum(Pos退货) as Column3, "
                      "sum(实付金额) as Column4, sum(应交金额) as Column5, sum(实交金额) as Column6, "
                      "sum(欠交金额) as Column7 from banbei"_s);
    return query;
}

QStringList ShiftSumPanels(const QVariantList& sums) {
    static const QStringList labels{u"Pos销售："_s,  u"实收金额："_s, u"Pos退货："_s, u"实付金额："_s,
                                    u"应交金额："_s, u"实交金额："_s, u"欠交金额："_s};
    QStringList panels;
    for (int i = 0; i < labels.size(); ++i) {
        // Only the first seven entries are read; any beyond them are ignored.
        const double sum = i < sums.size() ? sums[i].toDouble() : 0.0;
        panels << labels[i] + Platform::formatFloat(shiftinquiry::kMoney, sum);
    }
    return panels;
}

QList<Param> OpenShiftParams(const QString& operatorName, const QDateTime& now) {
    using shiftinquiry::shiftText;
    const QString moment = shiftinquiry::momentText(now);
    // Every parameter is text except the six given another type, and @chaominchen receives the
    // operator name followed by thirty blanks.
    return {{u"@RETURN_VALUE"_s, FieldType::Int, 0, Platform::ParamDirection::ReturnValue},
            shiftText("@kahao1", u"1"_s),
            shiftText("@kahao2", u"0"_s),
            shiftText("@minchen", u"0"_s),
            {u"@jinhe"_s, FieldType::Float, 0.0},
            shiftText("@lurishijian", moment),
            shiftText("@chaominchen", operatorName + QString(30, u' ')),
            shiftText("@kairiqi", moment),
            shiftText("@jieriqi", moment),
            {u"@jiange"_s, FieldType::Int, 0},
            shiftText("@kadenji", u"0"_s),
            shiftText("@kazhuantai", u"11"_s),
            {u"@zhekon"_s, FieldType::Bool, false},
            {u"@chuzhi"_s, FieldType::Bool, false},
            {u"@jifen"_s, FieldType::Bool, false}};
}

ShiftFigures ShiftFiguresOf(Platform::ClientDataSet& result) {
    ShiftFigures figures;
    // An empty result returns the zeroed figures, and bills at 0 then makes OpenShift return none.
    if (result.IsEmpty())
        return figures;
    result.First();
    // These names are lowercase "column", unlike the Column1 to Column7 aliases of the sums query.
    const auto number = [&](int column) { return result.FieldByName(u"column%1"_s.arg(column))->AsFloat(); };
    figures.sales = number(1);
    figures.received = number(2);
    figures.returns = number(3);
    figures.paidOut = number(4);
    figures.bills = number(5);
    figures.start = result.FieldByName(u"column6"_s)->AsString();
    figures.drawer = number(8);
    return figures;
}

std::optional<OpenShiftRow> OpenShift(const QString& operatorName, const ShiftFigures& figures,
                                      const QDateTime& now) {
    // Negated so that a NaN count also yields no row.
    if (!(figures.bills > 0))
        return std::nullopt;
    OpenShiftRow row;
    row.operatorName = operatorName;
    // column5 counts one more than the bills, so a figure of 4 lists 3 bills.
    row.bills = figures.bills - 1;
    row.sales = figures.sales;
    row.received = figures.received;
    row.returns = figures.returns;
    row.paidOut = figures.paidOut;
    row.start = figures.start;
    row.end = shiftinquiry::momentText(now);
    row.drawer = figures.drawer;
    // The amount due is kept as formatted text, while the other money figures of the row stay
    // numbers.
    row.due = Platform::formatFloat(shiftinquiry::kMoney,
                                    Rules::ShiftAmountDue(figures.received, figures.paidOut, figures.drawer));
    return row;
}

} // namespace Kavrel
