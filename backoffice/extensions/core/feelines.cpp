/*
 * Declares the fee-line dataset and the fee-item dataset it is filled from, and moves data between
 * them. DeclareFeeLines lays out the shared line record with fee captions and three of its own
 * columns, and installs calcFeeLine. calcFeeLine derives the amounts, the row number, the stock
 * quantity and two price copies from the typed quantity, price, discount, extra quantity and
 * ratio. AddFeeLine copies an item into the current blank line or a new one and prices it with the
 * rule ReadFeeRule takes from tiaojia. SumFeeLines reads every row into FeeLine values for
 * SumFees, and PostFeeLineOnLeave posts a pending edit.
 */
#include "backoffice/extensions/core/feelines.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "platform/dataset/declarefields.h"
#include "rules/bills/billgoods.h"
#include "rules/bills/linerecord.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::FieldKind;
using Platform::FieldType;

namespace {

// A missing field and a null value both give nullopt, so a caller can tell an absent value from 0;
// most callers turn it into 0 with value_or.
std::optional<double> optionalNumber(const ClientDataSet& data, const QString& field) {
    const Platform::Field* f = data.FindField(field);
    if (!f || f->IsNull())
        return std::nullopt;
    return f->AsFloat();
}

void calcFeeLine(ClientDataSet& lines) {
    // Every missing or null input counts as 0 in FeeLineAmountsOf.
    const auto number = [&](const QString& field) { return optionalNumber(lines, field).value_or(0); };
    const FeeLineAmounts amounts = FeeLineAmountsOf(
        number(u"领取数量"_s), number(u"单价"_s), number(u"折扣"_s), number(u"附加数量"_s), number(u"a1"_s));
    // A line with an empty 名称, such as a blank row, gets a null row number, amount and self-paid
    // amount. It still gets its stock quantity and both price copies.
    const bool named = !lines.FieldByName(u"名称"_s)->AsString().isEmpty();
    // 行号 is the current record number, so it follows the row's position: the third row reads 3.
    lines.FieldByName(u"行号"_s)->SetValue(named ? QVariant(lines.RecNo()) : QVariant());
    lines.FieldByName(u"金额"_s)->SetValue(named ? QVariant(amounts.amount) : QVariant());
    lines.FieldByName(u"a2"_s)->SetValue(named ? QVariant(amounts.selfPaid) : QVariant());
    lines.FieldByName(u"shulian"_s)->SetValue(amounts.stockQuantity);
    // dianjie and dianweidianjie both copy 单价, and read 0 when it is empty.
    lines.FieldByName(u"dianjie"_s)->SetValue(number(u"单价"_s));
    lines.FieldByName(u"dianweidianjie"_s)->SetValue(number(u"单价"_s));
}

} // namespace

void DeclareFeeLines(ClientDataSet& lines) {
    constexpr auto M = FieldType::Money;
    constexpr auto C = FieldKind::Calculated;
    Rules::LineRecordView view;
    view.columns = {
        {u"行号", 4, u"序号"},
        {u"名称", 24, u"费用名称"},
        {u"单位", 6},
        {u"领取数量", 8, u"费用数量", u"0.00"},
        {u"单价", 8, u"费用单价"},
        {u"a3", 0, u"费用类别"},
    };
    // 金额 and a2 are calculated fields, so calcFeeLine fills them; a1 holds the self-paid ratio the
    // calculation reads.
    view.own = {
        {u"金额", FieldType::Float, 0, 10, u"费用金额", u"0.00", C},
        {u"a1", M, 0, 8, u"自负比例"},
        {u"a2", M, 0, 8, u"自负金额", nullptr, C},
    };
    Rules::DeclareLineRecord(lines, view);
    // The calc handler is installed before the dataset is created.
    lines.OnCalcFields = calcFeeLine;
    lines.CreateDataSet();
}

void DeclareFeeItems(ClientDataSet& items) {
    constexpr auto T = FieldType::Text;
    constexpr auto F = FieldType::Float;
    constexpr auto M = FieldType::Money;
    constexpr auto B = FieldType::Bool;
    Platform::DeclareFields(items, {
                                       {u"编号", T, 20, 10},
                                       {u"名称", T, 50, 20},
                                       {u"kuchun", F, 0, 8, u"库存数量", u"0.00", FieldKind::Calculated},
                                       {u"单位", T, 10, 4},
                                       {u"规格", T, 20, 8},
                                       {u"单价", M, 0, 8, u"零售价", u"0.000"},
                                       {u"供应商", T, 30, 10},
                                       {u"最近销价", M, 0, 8},
                                       {u"产地", T, 50, 10},
                                       {u"销价1", M, 0, 8, nullptr, u"0.000"},
                                       {u"销价2", M, 0, 8, nullptr, u"0.000"},
                                       {u"销价3", M, 0, 8, nullptr, u"0.000"},
                                       {u"销价4", M, 0, 8, nullptr, u"0.000"},
                                       {u"会员价", F, 0, 8, nullptr, u"0.000"},
                                       {u"dianweizhekou", F, 0, 6, u"单位折扣"},
                                       {u"自负比例", M, 0, 8},
                                       {u"费用类别", T, 20, 8},
                                       {u"自动调价", B, 0, 6, nullptr, u"是;否"},
                                       {u"kushulian", F},
                                       {u"库存数量", M},
                                       {u"是否消耗品", B},
                                       {u"参考进价", M},
                                       {u"进货均价", M},
                                       {u"最近进价", M},
                                       {u"备注", T, 80},
                                       {u"子路径", T, 120},
                                       {u"路径", T, 120},
                                       {u"品牌名", T, 50},
                                       {u"类别", T, 50},
                                       {u"条码", T, 20},
                                       {u"提成比率", M},
                                   });
    // The stock in the item's unit, as the bill window's goods list counts it.
    items.OnCalcFields = Rules::CalculateBillGoodsStock;
}

// The first row of tiaojia is the rule, and an empty table gives no rule. 调价类型 is trimmed; 零售价 is
// read as a float.
std::optional<FeeRule> ReadFeeRule(Platform::AppServer* server) {
    ClientDataSet rule;
    rule.SetRemoteServer(server);
    rule.ProviderName = Rules::Providers::kAnySql;
    Platform::OpenQuery(rule, {u"select * from tiaojia"_s, {}});
    if (rule.IsEmpty())
        return std::nullopt;
    rule.First();
    return FeeRule{rule.FieldByName(u"调价类型"_s)->AsString().trimmed(),
                   rule.FieldByName(u"零售价"_s)->AsFloat()};
}

void AddFeeLine(ClientDataSet& lines, const ClientDataSet& item, const std::optional<FeeRule>& rule) {
    // An item field that is missing gives an empty QVariant, and that value is written into the
    // line as it is.
    const auto text = [&](const QString& field) {
        const Platform::Field* f = item.FindField(field);
        return f ? f->Value() : QVariant();
    };
    // Only the price columns may price a line: a rule naming any other column prices nothing.
    const FeeItemPrice price{
        item.FindField(u"自动调价"_s) && item.FieldByName(u"自动调价"_s)->AsBoolean(),
        optionalNumber(item, u"单价"_s).value_or(0), [&](const QString& column) -> std::optional<double> {
            static const QStringList kPriceColumns{u"最近进价"_s, u"进货均价"_s, u"参考进价"_s};
            if (!kPriceColumns.contains(column))
                return std::nullopt;
            return optionalNumber(item, column).value_or(0);
        }};
    const double linePrice = FeeLinePrice(price, rule);
    // The test reads the current record. If its 编号 is empty, that line is edited in place, so
    // picking into a blank row fills it; an empty dataset or a numbered current line gets a new
    // line.
    if (!lines.IsEmpty() && lines.FieldByName(u"编号"_s)->AsString().isEmpty())
        lines.Edit();
    else
        lines.Append();
    for (const QString& field :
         {u"编号"_s, u"名称"_s, u"类别"_s, u"单位"_s, u"路径"_s, u"品牌名"_s, u"规格"_s, u"条码"_s,
          u"提成比率"_s, u"dianweizhekou"_s, u"是否消耗品"_s, u"产地"_s, u"进货均价"_s})
        lines.FieldByName(field)->SetValue(text(field));
    lines.FieldByName(u"a1"_s)->SetValue(text(u"自负比例"_s));
    lines.FieldByName(u"a3"_s)->SetValue(text(u"费用类别"_s));
    // 附加数量 takes the item's 库存数量, which calcFeeLine passes on to FeeLineAmountsOf.
    lines.FieldByName(u"附加数量"_s)->SetValue(text(u"库存数量"_s));
    // A new fee line always starts at quantity 1 and the rule's price; the calc handler derives 金额
    // and a2 from these.
    lines.FieldByName(u"领取数量"_s)->SetAsFloat(1);
    lines.FieldByName(u"单价"_s)->SetAsFloat(linePrice);
    lines.Post();
}

FeeTotals SumFeeLines(ClientDataSet& lines) {
    QList<FeeLine> read;
    Platform::ForEachRow(lines, [&] {
        // Amount and ratio stay optional, so a null 金额 from an unnamed line reaches SumFees as
        // absent rather than as 0.
        read.append({optionalNumber(lines, u"领取数量"_s).value_or(0), optionalNumber(lines, u"金额"_s),
                     optionalNumber(lines, u"a2"_s).value_or(0), optionalNumber(lines, u"a1"_s),
                     lines.FieldByName(u"a3"_s)->AsString()});
    });
    return SumFees(read);
}

void PostFeeLineOnLeave(ClientDataSet& lines) {
    // A line still being edited or inserted is posted, so the typed cell and its calculated values
    // are stored; a line in browse state is left alone.
    if (lines.State() != Platform::DataSetState::Browse)
        lines.Post();
}

} // namespace Kavrel
