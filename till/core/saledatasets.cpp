#include "till/core/saledatasets.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"

namespace Tolvin {

using Platform::ClientDataSet;
using Platform::FieldKind;
using Platform::FieldType;

namespace {

constexpr const char16_t* kSaleMoneyFormat = u"0.00";

} // namespace

void DeclareSaleLines(ClientDataSet& lines, bool isReturn) {
    constexpr auto T = FieldType::Text;
    constexpr auto N = FieldType::Float;
    constexpr auto I = FieldType::Int;
    constexpr auto C = FieldKind::Calculated;
    const char16_t* quantityTitle = isReturn ? u"销退数量" : u"销售数量";
    lines.ClearFields();
    Platform::DeclareFields(lines,
                            {
                                {u"编号", T, 20, 8},
                                {u"名称", T, 30, 20},
                                {u"类别", T, 30},
                                {u"单位", T, 10, 4},
                                {u"规格", T, 20},
                                {u"码数", I},
                                {u"领取数量", N, 0, 7, quantityTitle},
                                {u"帐面数量", N},
                                {u"单价", N, 0, 8, nullptr, kSaleMoneyFormat},
                                {u"折扣", N},
                                {u"金额", N, 0, 9, nullptr, kSaleMoneyFormat, C},
                                {u"物品完整性", T, 30},
                                {u"是否消耗品", FieldType::Bool},
                                {u"领取人", T, 20},
                                {u"领取事由", T, 30},
                                {u"领取日期", T, 20},
                                {u"操作员", T, 20},
                                {u"单号", T, 20},
                                {u"追踪", T, 4},
                                {u"备注", T, 80, 20},
                                {u"进货均价", N, 0, 0, nullptr, kSaleMoneyFormat},
                                {u"毛利", N, 0, 0, nullptr, kSaleMoneyFormat, C},
                                {u"路径", T, 50},
                                {u"品牌名", T, 50},
                                {u"卡号", T, 20},
                                {u"积分", I},
                                {u"附加数量", N},
                                {u"dianjie", N, 0, 0, nullptr, nullptr, C},
                                {u"shulian", N, 0, 0, nullptr, nullptr, C},
                                {u"dianweizhekou", N},
                                {u"dianweidianjie", N, 0, 0, u"单位单价", kSaleMoneyFormat, C},
                                {u"产地", T, 50},
                                {u"条码", T, 20},
                                {u"提成比率", FieldType::Money},
                                {u"改价", FieldType::Bool, 0, 0, nullptr, nullptr, FieldKind::InternalCalc},
                            });
}

void DeclareGoodsList(ClientDataSet& goods) {
    constexpr auto T = FieldType::Text;
    constexpr auto M = FieldType::Money;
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
