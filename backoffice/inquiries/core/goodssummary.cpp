/*
 * These functions set up the yewukehu calls of the goods sales summaries and lay out their
 * datasets. A menu code picks one of three modes, which carries the procedure's summary and detail
 * words. The Set…Params functions fill only the parameters they name on the summary, detail and
 * totals calls, so every other parameter keeps its value from the dataset's previous call. The
 * field lists, the calculated fields and the panels shape what the window shows.
 */
#include "backoffice/inquiries/core/goodssummary.h"

#include "backoffice/inquiries/core/inquiryfields.h"
#include "backoffice/inquiries/core/packingnote.h"
#include "backoffice/inquiries/core/periodsummary.h"
#include "backoffice/masterdata/core/searchquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "rules/bills/postingvalues.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::FieldDecl;
using Platform::FieldType;

namespace goodssummary {

// The codes 105 to 107 are the menu's FormModeTag values. The first entry also serves as the
// fallback for an unknown code.
const QList<GoodsSummaryMode>& modes() {
    static const QList<GoodsSummaryMode> all{
        {106, u"业务员商品销售汇总"_s, u"业务员"_s, GoodsSummaryKind::Salesman, u"yewu"_s, u"minxiyewu"_s},
        {105, u"客户商品销售汇总"_s, u"客户"_s, GoodsSummaryKind::Customer, u"kehu"_s, u"minxikehu"_s},
        {107, u"客户销售汇总"_s, {}, GoodsSummaryKind::Customers, u"kehuhuizh"_s, u"minxikehuhuizh"_s},
    };
    return all;
}

// The blanks come after the untrimmed text: padded("ab", 19) is "ab" followed by 19 spaces.
QString padded(const QString& text, int blanks) {
    return text + QString(blanks, u' ');
}

void setParam(ClientDataSet& call, const QString& name, const QVariant& value) {
    call.ParamByName(name).value = value;
}

// Every call except the totals call resets the return value to 0 and sets both ends of the day
// range.
void setRange(ClientDataSet& call, const GoodsSummaryInput& input) {
    setParam(call, u"@RETURN_VALUE"_s, 0);
    setParam(call, u"@riqi1"_s, rangeStartText(input.from));
    setParam(call, u"@riqi2"_s, rangeEndText(input.to));
}

double number(const ClientDataSet& row, const QString& name) {
    return row.FieldByName(name)->AsFloat();
}

// Finds a field of the list by its exact name, for use by goodsSummaryDetailFields. Each name
// passed in must be one the list holds.
FieldDecl& named(QList<FieldDecl>& fields, const char16_t* name) {
    for (FieldDecl& f : fields)
        if (QStringView(f.name) == QStringView(name))
            return f;
    Q_UNREACHABLE();
}

} // namespace goodssummary

// Searches the three modes in order and falls back to the first one.
const GoodsSummaryMode& goodsSummaryMode(int code) {
    for (const GoodsSummaryMode& mode : goodssummary::modes())
        if (mode.code == code)
            return mode;
    return goodssummary::modes().first();
}

void DeclareGoodsSummaryParams(ClientDataSet& call) {
    DeclareProcedureParams(call, {u"@riqi1"_s, u"@riqi2"_s, u"@yewu"_s, u"@liexin"_s, u"@pinmin"_s,
                                  u"@danhao"_s, u"@wanlaidianwei"_s});
}

void SetGoodsDetailParams(ClientDataSet& call, const GoodsSummaryMode& mode, const GoodsSummaryInput& input) {
    using namespace goodssummary;
    setRange(call, input);
    // In 客户销售汇总 the name is the summary row's 名称 and gets 21 blanks. The goods modes give the name
    // 19 blanks, and the goods name always gets 40.
    const bool perCustomer = mode.kind == GoodsSummaryKind::Customers;
    setParam(call, u"@yewu"_s, padded(input.name, perCustomer ? 21 : 19));
    setParam(call, u"@pinmin"_s, padded(input.goods, 40));
    // The detail word is set on every detail call, whether or not a name was typed.
    setParam(call, u"@liexin"_s, mode.detailWord);
}

void SetGoodsSummaryParams(ClientDataSet& call, const GoodsSummaryMode& mode,
                           const GoodsSummaryInput& input) {
    using namespace goodssummary;
    setRange(call, input);
    // 客户销售汇总 sets neither name nor goods, so @yewu and @pinmin keep whatever the previous call
    // left on the dataset.
    if (mode.kind == GoodsSummaryKind::Customers) {
        setParam(call, u"@liexin"_s, mode.summaryWord);
        return;
    }
    setParam(call, u"@yewu"_s, padded(input.name, 19));
    // 客户商品销售汇总 pads the goods name with 46 blanks, and 业务员商品销售汇总 pads it with 40.
    setParam(call, u"@pinmin"_s, padded(input.goods, mode.kind == GoodsSummaryKind::Customer ? 46 : 40));
    // A name of only blanks leaves @liexin untouched, so the summary runs with the word the
    // previous call set.
    if (!input.name.trimmed().isEmpty())
        setParam(call, u"@liexin"_s, mode.summaryWord);
}

void SetGoodsTotalsParams(ClientDataSet& call) {
    // Only the return value and the mode word change. The range, names and goods keep the values
    // of the previous call, whose statement these totals sum up.
    goodssummary::setParam(call, u"@RETURN_VALUE"_s, 0);
    goodssummary::setParam(call, u"@liexin"_s, u"heji"_s);
}

QStringList goodsTotalsPanels(const ClientDataSet& totals) {
    const QStringList captions{u"实计数量："_s, u"实计金额："_s, u"赠品数量："_s, u"毛利："_s};
    QStringList panels;
    for (int i = 0; i < captions.size(); ++i)
        panels << captions[i] + Platform::formatFloat(u"0.00"_s,
                                                      goodssummary::number(totals, u"Column%1"_s.arg(i + 1)));
    return panels;
}

QStringList goodsTotalsCaptions() {
    // These captions say 合计, while the panels after a query say 实计.
    return {u"合计数量："_s, u"合计金额："_s, u"赠品数量："_s, u"毛利："_s};
}

void GoodsSummaryCalcFields(ClientDataSet& row) {
    using goodssummary::number;
    // The quantity is rounded to cents once and then feeds both 实计数量 and the packing note. For
    // example, 10 sold and 2.5 returned gives 7.5.
    const double quantity = Rules::roundCents(number(row, u"销售数量"_s) - number(row, u"退货数量"_s));
    row.FieldByName(u"实计数量"_s)->SetValue(quantity);
    row.FieldByName(u"实计金额"_s)
        ->SetValue(Rules::roundCents(number(row, u"销售金额"_s) - number(row, u"退货金额"_s)));
    row.FieldByName(u"数量备注"_s)
        ->SetValue(PackingNote({quantity, number(row, u"辅助数量"_s), row.FieldByName(u"单位"_s)->AsString(),
                                row.FieldByName(u"辅助单位"_s)->AsString()}));
}

// Each text field gives a size and then a grid width, and a numeric field gives 0 and then a
// width. C marks the fields that GoodsSummaryCalcFields fills on the client.
QList<FieldDecl> goodsSummaryFields() {
    constexpr auto D = FieldType::Money;
    constexpr auto C = Platform::FieldKind::Calculated;
    constexpr const char16_t* money = u"0.00";
    return {
        {u"编号", FieldType::Text, 20, 10},
        {u"名称", FieldType::Text, 50, 20},
        {u"单位", FieldType::Text, 10, 4},
        {u"销售数量", D, 0, 8, nullptr, money},
        {u"销售金额", D, 0, 8, nullptr, money},
        {u"退货数量", D, 0, 8, nullptr, money},
        {u"退货金额", D, 0, 8, nullptr, money},
        {u"赠品数量", D, 0, 8, nullptr, money},
        {u"赠品金额", D, 0, 8, nullptr, money},
        {u"实计数量", D, 0, 8, nullptr, money, C},
        {u"实计金额", D, 0, 8, nullptr, money, C},
        {u"毛利", D, 0, 8, nullptr, money},
        {u"辅助单位", FieldType::Text, 10, 4},
        {u"辅助数量", D, 0, 8, nullptr, money},
        {u"数量备注", FieldType::Text, 30, 30, nullptr, nullptr, C},
    };
}

// The bill inquiry's stored lines, with 毛利 after 合计金额 and this window's widths.
QList<FieldDecl> goodsSummaryDetailFields() {
    using goodssummary::named;
    // 毛利 is taken out first, so the index of 合计金额 is looked up in the shortened list, and
    // inserting at that index plus one puts 毛利 directly after it.
    QList<FieldDecl> fields = billInquiryFields();
    const qsizetype profit = std::find_if(fields.begin(), fields.end(),
                                          [](const FieldDecl& f) { return QStringView(f.name) == u"毛利"; }) -
                             fields.begin();
    const FieldDecl moved = fields.takeAt(profit);
    const qsizetype total =
        std::find_if(fields.begin(), fields.end(),
                     [](const FieldDecl& f) { return QStringView(f.name) == u"合计金额"; }) -
        fields.begin();
    fields.insert(total + 1, moved);
    named(fields, u"单据号").shown = 15;
    // A date with its time of day, as the bill inquiry's column settings give it.
    named(fields, u"日期").shown = 19;
    // A width of 0 hides the column; the column settings can still show it.
    named(fields, u"条码").shown = 0;
    named(fields, u"品牌名").shown = 0;
    named(fields, u"合计金额").shown = 10;
    for (const char16_t* hidden : {u"客户来款", u"合计数量", u"找零", u"收付金额"})
        named(fields, hidden).shown = 0;
    return fields;
}

// Unit and packing fields only make sense for goods, so these are hidden when the rows are
// customers.
QStringList customerSummaryHidden() {
    return {u"单位"_s, u"辅助数量"_s, u"辅助单位"_s, u"数量备注"_s};
}

QStringList goodsSummaryMoneyLabels() {
    return {u"销售金额"_s, u"退货金额"_s, u"销售数量"_s, u"退货数量"_s,
            u"赠品数量"_s, u"实计数量"_s, u"实计金额"_s, u"辅助数量"_s};
}

// Runs one search mode over the 客户 columns 编号, 姓名 and 拼音码 against the typed text.
Platform::BoundQuery customerSearchQuery(const QString& typed) {
    return BuildSearchQuery(u"neibuzenyuan"_s, {SearchMode(u"客户"_s, {u"编号"_s, u"姓名"_s, u"拼音码"_s})},
                            u"客户"_s, typed);
}

} // namespace Kavrel
