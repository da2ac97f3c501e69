/*
 * Declares the sale window's field layouts. The sale lines go through Rules::DeclareLineRecord,
 * given the grid's columns and the till's own two fields; the goods list is cleared and declared
 * field by field.
 */
#include "till/core/saledatasets.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "rules/bills/linerecord.h"

namespace Tolvin {

using Platform::ClientDataSet;
using Platform::FieldKind;
using Platform::FieldType;

namespace {

// Two decimals, shared by the line amount and every price of the goods list.
constexpr const char16_t* kSaleMoneyFormat = u"0.00";

} // namespace

const char16_t* SaleQuantityLabel(bool isReturn) {
    // The title shown over the 领取数量 column.
    return isReturn ? u"销退数量" : u"销售数量";
}

void DeclareSaleLines(ClientDataSet& lines, bool isReturn) {
    Rules::LineRecordView view;
    // Each entry gives the field, its display width and, for the quantity, the title that replaces
    // the field's name.
    view.columns = {
        {u"编号", 8}, {u"名称", 20}, {u"单位", 4}, {u"领取数量", 7, SaleQuantityLabel(isReturn)},
        {u"单价", 8}, {u"备注", 20},
    };
    // 金额 is filled by CalculateSaleLine. 改价 is counted, one per line, into SumSaleLines'
    // typedPrices.
    view.own = {
        // The amount follows the calculated fields (saleline.h), to the cent.
        {u"金额", FieldType::Float, 0, 9, nullptr, kSaleMoneyFormat, FieldKind::Calculated},
        {u"改价", FieldType::Bool, 0, 0, nullptr, nullptr, FieldKind::InternalCalc},
    };
    Rules::DeclareLineRecord(lines, view);
}

void DeclareGoodsList(ClientDataSet& goods) {
    constexpr auto T = FieldType::Text;
    constexpr auto M = FieldType::Money;
    // Cleared first, so the declaration always starts from no fields.
    goods.ClearFields();
    Platform::DeclareFields(goods,
                            {
                                {u"编号", T, 20, 8},
                                {u"名称", T, 60, 20},
                                {u"单位", T, 10, 4},
                                {u"库存", M, 0, 8, u"库存数量", kSaleMoneyFormat, FieldKind::Calculated},
                                {u"单价", M, 0, 8, u"零售价", kSaleMoneyFormat},
                                {u"销价1", M, 0, 8, nullptr, kSaleMoneyFormat},
                                {u"销价2", M, 0, 8, nullptr, kSaleMoneyFormat},
                                {u"销价3", M, 0, 8, nullptr, kSaleMoneyFormat},
                                {u"销价4", M, 0, 8, nullptr, kSaleMoneyFormat},
                                {u"会员价", FieldType::Float, 0, 8, nullptr, kSaleMoneyFormat},
                                {u"品牌名", T, 20, 10},
                                {u"规格", T, 20, 10},
                                {u"条码", T, 20, 13},
                                {u"类别", T, 20},
                                {u"路径", T, 120},
                                {u"产地", T, 50},
                                {u"拼音码", T, 20},
                                {u"子路径", T, 120},
                                {u"是否消耗品", FieldType::Bool},
                                {u"进货均价", M},
                                {u"最近销价", M},
                                {u"库存数量", M},
                                {u"dianweizhekou", FieldType::Float},
                                {u"kushulian", FieldType::Float},
                                {u"选中", FieldType::Bool},
                            });
}

} // namespace Tolvin
