/*
 * Holds the table of period summary modes and the steps that run one. The caller declares the
 * procedure's parameters, fills them from a mode and two days, and after opening formats the
 * result's columns from the same mode. The table is built once on first use and shared read-only,
 * and an unknown code falls back to its first entry.
 */
#include "backoffice/inquiries/core/periodsummary.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::FieldType;

namespace periodsummary {

// For example, widths(kDay, 12, kPurchases) gives 日期 at 12, then 进货单 and 进货退货单 at 10 each.
QList<SummaryColumnWidth> widths(const QString& key, int keyWidth, const QStringList& tens) {
    QList<SummaryColumnWidth> all{{key, keyWidth}};
    for (const QString& field : tens)
        all.append({field, 10});
    return all;
}

// The three sales lists differ: kSalesmanSales lacks 销售金额, and kGroupSales lacks both 销售金额 and 维修单
// but adds 毛利.
const QStringList kSales{u"销售金额"_s, u"批发销售单"_s, u"销售单"_s,    u"维修单"_s,
                         u"Pos销售"_s,  u"Pos退货"_s,    u"销售退货单"_s};
const QStringList kSalesmanSales{u"销售单"_s,  u"批发销售单"_s, u"维修单"_s,
                                 u"Pos销售"_s, u"Pos退货"_s,    u"销售退货单"_s};
const QStringList kGroupSales{u"销售单"_s,  u"批发销售单"_s, u"Pos销售"_s,
                              u"Pos退货"_s, u"销售退货单"_s, u"毛利"_s};
const QStringList kPurchases{u"进货单"_s, u"进货退货单"_s};
const QString kDay = u"日期"_s;

QList<PeriodSummaryMode> build() {
    using namespace Rules::Providers;
    // Mode 94 sizes every column of kSales yet hides five of them and 日期, so of its sized columns
    // only 名称, 销售单 and 销售退货单 stay visible.
    return {
        {80, u"日销售汇总"_s, kDaySummary, {}, widths(kDay, 12, kSales), {}},
        {81, u"月销售汇总"_s, kMonthSummary, {}, widths(kDay, 12, kSales), {}},
        {82, u"日进货汇总"_s, kDaySummary, u"rijin"_s, widths(kDay, 12, kPurchases), {}},
        {83, u"月进货汇总"_s, kMonthSummary, u"monjin"_s, widths(kDay, 12, kPurchases), {}},
        {87, u"供应商进货汇总"_s, kCustomerSummary, u"gonhui"_s, widths(u"供应商名称"_s, 12, kPurchases), {}},
        {88, u"业务员销售汇总"_s, kSalesmanSummary, {}, widths(u"业务员"_s, 12, kSalesmanSales), {kDay}},
        {89, u"业务员进货汇总"_s, kSalesmanSummary, u"yehui"_s, widths(u"业务员"_s, 12, kPurchases), {kDay}},
        {92, u"品牌汇总"_s, kCategorySummary, u"pinhui"_s, widths(u"品牌名"_s, 20, kGroupSales), {kDay}},
        {93, u"类别汇总"_s, kCategorySummary, u"liehui"_s, widths(u"类别"_s, 20, kGroupSales), {kDay}},
        {94,
         u"商品销售数量汇总"_s,
         kDaySummary,
         u"shanpinhui"_s,
         widths(u"名称"_s, 30, kSales),
         {u"批发销售单"_s, u"维修单"_s, u"Pos销售"_s, u"Pos退货"_s, u"销售金额"_s, kDay}},
    };
}

} // namespace periodsummary

const QList<PeriodSummaryMode>& periodSummaryModes() {
    // A function-local static: it is initialised once even under concurrent first calls, and the
    // references handed out stay valid for the rest of the program.
    static const QList<PeriodSummaryMode> modes = periodsummary::build();
    return modes;
}

const PeriodSummaryMode& periodSummaryMode(int code) {
    for (const PeriodSummaryMode& mode : periodSummaryModes())
        if (mode.code == code)
            return mode;
    return periodSummaryModes().first();
}

QString rangeStartText(const QDate& day) {
    return Platform::dayStartText(day);
}

QString rangeEndText(const QDate& day) {
    return Platform::dayEndText(day);
}

void DeclareProcedureParams(ClientDataSet& call, const QStringList& inputs) {
    // Declared first, so @RETURN_VALUE leads the list, ahead of the inputs in their given order.
    call.AddParam(u"@RETURN_VALUE"_s, FieldType::Int, Platform::ParamDirection::ReturnValue);
    for (const QString& name : inputs)
        call.AddParam(name, FieldType::Text);
}

void SetPeriodSummaryParams(ClientDataSet& call, const PeriodSummaryMode& mode, const QDate& from,
                            const QDate& to) {
    call.ProviderName = mode.provider;
    // Expects @ri1, @ri2 and, for a mode with a word, @liexin to have been declared through
    // DeclareProcedureParams.
    call.ParamByName(u"@RETURN_VALUE"_s).value = 0;
    call.ParamByName(u"@ri1"_s).value = rangeStartText(from);
    call.ParamByName(u"@ri2"_s).value = rangeEndText(to);
    if (!mode.word.isEmpty())
        call.ParamByName(u"@liexin"_s).value = mode.word;
}

void ApplyPeriodSummaryColumns(ClientDataSet& result, const PeriodSummaryMode& mode) {
    // The grids follow once, whatever was set before an error.
    struct Notify {
        ClientDataSet& data;
        // The destructor runs on a normal return and during unwinding, so NotifyFieldsChanged is
        // called exactly once either way.
        ~Notify() { data.NotifyFieldsChanged(); }
    } notify{result};
    // The procedures send their sums as plain numbers: shown as money, "0.00", like every other list.
    for (Platform::Field* field : result.Fields())
        if (field->DataType() == FieldType::Float || field->DataType() == FieldType::Money)
            field->DisplayFormat = u"0.00"_s;
    // Widths are set before the hidden flags, so a mode may size a column it then hides, as mode
    // 94 does.
    for (const SummaryColumnWidth& w : mode.widths)
        result.FieldByName(w.field)->DisplayWidth = w.width;
    for (const QString& field : mode.hidden)
        result.FieldByName(field)->Visible = false;
}

QStringList periodSummaryMoneyLabels() {
    return {u"销售金额"_s, u"销售单"_s,     u"批发销售单"_s, u"Pos销售"_s,
            u"维修单"_s,   u"销售退货单"_s, u"Pos退货"_s};
}

} // namespace Kavrel
