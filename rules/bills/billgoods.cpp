/*
 * Builds the bill window's goods list and the queries that fill it. DeclareBillGoods lays out the
 * fields and hooks the calculated stock, which StockInRowUnit derives from kushulian and the row's
 * factor through GoodsFactor and InRowUnit. Each search comes from a fixed table of modes that
 * names the columns its text is tested against. Every search leaves out rows with a 子路径 through
 * kNotCategory and is capped by limited. WarehouseStock opens a stock dataset on StockOfGoods and
 * finds one warehouse's row in it.
 */
#include "rules/bills/billgoods.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "rules/stock/stocklimits.h"

namespace Rules {

using namespace Qt::StringLiterals;
using Platform::BoundQuery;
using Platform::ClientDataSet;
using Platform::FieldKind;
using Platform::FieldType;

namespace {

// Added to every goods search, the default one included: only rows whose 子路径 is null or empty are
// listed.
const QString kNotCategory = u"(子路径 is null or 子路径 = '')"_s;

// One entry of the mode box: its shown name and the columns its text is tested against, joined by
// or.
struct GoodsMode {
    QString name;
    QStringList columns;
    bool byCode = false;     // ordered by 编号
    bool notPackets = false; // rows in the unit 包 are left out
};

// Built once; its order is the order BillGoodsSearchModes returns, so 编号名称, the first, is the
// initial mode.
const QList<GoodsMode>& goodsModes() {
    static const QList<GoodsMode> modes{
        {u"编号名称"_s, {u"编号"_s, u"名称"_s, u"拼音码"_s}, true},
        {u"编号"_s, {u"编号"_s}, true},
        {u"名称"_s, {u"名称"_s, u"拼音码"_s}},
        {u"类别"_s, {u"类别"_s}, false, true},
        {u"品牌名"_s, {u"品牌名"_s}, false, true},
        {u"拼音码"_s, {u"拼音码"_s}},
        {u"厂商"_s, {u"厂商"_s}},
        {u"供应商"_s, {u"供应商"_s}},
    };
    return modes;
}

// Appended last, after any order by: with kGoodsSearchLimit at 500 the query ends in " limit 500".
QString limited(const QString& sql) {
    return sql + u" limit %1"_s.arg(kGoodsSearchLimit);
}

} // namespace

// Any earlier fields are cleared, then all are declared again in column order.
void DeclareBillGoods(ClientDataSet& goods) {
    constexpr auto T = FieldType::Text;
    constexpr auto M = FieldType::Money;
    constexpr auto F = FieldType::Float;
    goods.ClearFields();
    Platform::DeclareFields(goods, {{u"编号", T, 20, 8}, {u"名称", T, 50, 16}});
    // Eleven hidden Int fields, 码34 to 码44, one per size in the same 34 to 44 range a line's size
    // keeps.
    for (int size = 34; size <= 44; ++size)
        goods.AddField(u"码%1"_s.arg(size), FieldType::Int)->Visible = false;
    // kuchun is the only calculated field here; 库存数量 holds the row's factor as GoodsFactor reads
    // it, and kushulian holds the stock in base units.
    Platform::DeclareFields(goods, {
                                       {u"kuchun", F, 0, 8, u"库存数量", u"0.00", FieldKind::Calculated},
                                       {u"kushulian", F, 0, 0, nullptr, u"0.00"},
                                       {u"库存数量", M},
                                       {u"单位", T, 10, 4},
                                       {u"单价", M, 0, 8, u"零售价", u"0.00"},
                                       {u"销价1", M, 0, 8, u"批发", u"0.00"},
                                       {u"销价2", M, 0, 8, u"商场", u"0.00"},
                                       {u"销价3", M, 0, 8, u"分店", u"0.00"},
                                       {u"销价4", M, 0, 8, nullptr, u"0.00"},
                                       {u"参考进价", M, 0, 8, nullptr, u"0.000"},
                                       {u"规格", T, 20},
                                       {u"是否消耗品", FieldType::Bool},
                                       {u"进货均价", M},
                                       {u"最近进价", M},
                                       {u"最近销价", M, 0, 8, nullptr, u"0.00"},
                                       {u"产地", T, 50},
                                       {u"备注", T, 80},
                                       {u"选中", FieldType::Bool},
                                       {u"子路径", T, 120},
                                       {u"路径", T, 120},
                                       {u"会员价", F, 0, 8, nullptr, u"0.000"},
                                       {u"品牌名", T, 20},
                                       {u"类别", T, 20},
                                       {u"条码", T, 20},
                                       {u"dianweizhekou", F, 0, 0, u"单位折扣"},
                                       {u"提成比率", M},
                                       {u"自动调价", FieldType::Bool},
                                       {u"fujia", FieldType::Bool},
                                   });
    // Runs per row to set kuchun, so a dataset declared here needs both kushulian and 库存数量 for it.
    goods.OnCalcFields = [](ClientDataSet& data) { CalculateBillGoodsStock(data); };
}

void DeclareBillStock(ClientDataSet& stock) {
    stock.ClearFields();
    Platform::DeclareFields(stock, {{u"仓库", FieldType::Text, 50, 12},
                                    {u"名称", FieldType::Text, 60, 16},
                                    {u"库存数量", FieldType::Float, 0, 10, nullptr, u"0.00"},
                                    {u"单位", FieldType::Text, 10, 4}});
}

// Example: kushulian 24 with 库存数量 12 gives kuchun 2; with 库存数量 0 it gives 24.
void CalculateBillGoodsStock(ClientDataSet& goods) {
    goods.FieldByName(u"kuchun"_s)->SetAsFloat(StockInRowUnit(goods));
}

QStringList BillGoodsSearchModes() {
    QStringList names;
    for (const GoodsMode& mode : goodsModes())
        names << mode.name;
    return names;
}

// Example: mode 名称 and text " 可乐 " give t "可乐", two contains tests joined by or, and two bound
// values, the same pattern for each column.
BoundQuery BillGoodsSearch(const QString& modeName, const QString& text) {
    const QString t = Platform::TrimBlanks(text);
    const auto mode = std::find_if(goodsModes().begin(), goodsModes().end(),
                                   [&](const GoodsMode& m) { return m.name == modeName; });
    // Empty text or unknown mode: non-category goods in no set order, capped.
    if (t.isEmpty() || mode == goodsModes().end())
        return {limited(u"select * from kuchun where "_s + kNotCategory), {}};
    BoundQuery query;
    QStringList tests;
    for (const QString& column : mode->columns) {
        tests << Platform::ContainsTest(column);
        // One value per test, appended in the same order, so each placeholder meets its own value.
        query.values << Platform::ContainsPattern(t);
    }
    query.sql = u"select * from kuchun where (%1) and %2"_s.arg(tests.join(u" or "_s), kNotCategory);
    // coalesce keeps rows with a null unit: null <> '包' would test as unknown and drop them.
    if (mode->notPackets)
        query.sql += u" and coalesce(单位, '') <> '包'"_s;
    if (mode->byCode)
        query.sql += u" order by 编号"_s;
    query.sql = limited(query.sql);
    return query;
}

BoundQuery GoodsByBarcode(const QString& barcode) {
    // Trimmed and matched exactly; the code look-up below binds its code untrimmed.
    return {u"select * from kuchun where 条码 = ?"_s, {Platform::TrimBlanks(barcode)}};
}

BoundQuery GoodsByCode(const QString& code) {
    return {u"select * from kuchun where 编号 = ?"_s, {code}};
}

BoundQuery StockOfGoods(const QString& name) {
    // The null 仓库 of the all-warehouse row reads as kAllWarehouses; that value is bound first
    // because its placeholder comes first.
    return {u"select coalesce(仓库, ?) as 仓库, 名称, 库存数量, 单位 from fact_kuchun where 名称 = ?"_s,
            {kAllWarehouses, name}};
}

// The rows of every warehouse are read, as the stock list shows them, and the warehouse's row found among
// them as the server finds it: case and blanks around aside.
double WarehouseStock(ClientDataSet& stock, const QString& name, const QString& warehouse) {
    Platform::OpenQuery(stock, StockOfGoods(name));
    // A found row stays current, so the caller can go on reading it after the call.
    if (!stock.Locate(u"仓库"_s, {Platform::TrimBlanks(warehouse)}, true))
        return 0;
    return stock.FieldByName(u"库存数量"_s)->AsFloat();
}

// Keys are the goods list's column titles; 库存数量 sorts by the stored kushulian rather than by the
// calculated kuchun.
QHash<QString, QString> BillGoodsTitleAliases() {
    return {{u"零售价"_s, u"单价"_s},
            {u"批发"_s, u"销价1"_s},
            {u"商场"_s, u"销价2"_s},
            {u"分店"_s, u"销价3"_s},
            {u"库存数量"_s, u"kushulian"_s}};
}

double GoodsFactor(const ClientDataSet& goods) {
    const double factor = goods.FieldByName(u"库存数量"_s)->AsFloat();
    // Zero or negative reads as 0, so callers only ever divide by a positive factor.
    return factor > 0 ? factor : 0;
}

double StockInRowUnit(const ClientDataSet& row) {
    return InRowUnit(row, row.FieldByName(u"kushulian"_s)->AsFloat());
}

// Example: 30 base units in a row whose factor is 6 give 5; with factor 0 the 30 comes back as is.
double InRowUnit(const ClientDataSet& row, double baseUnits) {
    const double factor = GoodsFactor(row);
    return factor > 0 ? baseUnits / factor : baseUnits;
}

} // namespace Rules
