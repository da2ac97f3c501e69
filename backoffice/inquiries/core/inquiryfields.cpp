#include "backoffice/inquiries/core/inquiryfields.h"

namespace Kavrel {

using Platform::FieldDecl;
using Platform::FieldType;

namespace inquiryfields {

constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;
constexpr auto I = FieldType::Int;
constexpr auto B = FieldType::Bool;
constexpr auto M = FieldType::Money;
constexpr const char16_t* kMoney = u"0.00";

// The goods and their price, from 编号 to 折扣 (条码 only in the bill history).
QList<FieldDecl> goodsAndPrice(bool history) {
    QList<FieldDecl> fields{{u"编号", T, 50, 8}};
    if (history)
        fields << FieldDecl{u"条码", T, 20};
    fields << QList<FieldDecl>{{u"名称", T, 50, 30},
                               {u"类别", T, 50, 6},
                               {u"品牌名", T, 50, 8},
                               {u"单位", T, 50, 6},
                               {u"码数", I},
                               {u"数量", F, 0, 6},
                               {u"单价", F, 0, 6, nullptr, kMoney},
                               {u"折扣", F, 0, 6, nullptr, kMoney}};
    return fields;
}

// The goods and amounts that both tables share, to 合计金额 (优惠金额 only in the bill history).
QList<FieldDecl> goodsAndAmounts(bool history) {
    QList<FieldDecl> fields = goodsAndPrice(history);
    fields << FieldDecl{u"金额", F, 0, 8, nullptr, kMoney};
    if (history)
        fields << FieldDecl{u"优惠金额", M, 0, 8, nullptr, kMoney};
    fields << FieldDecl{u"合计金额", F, 0, 8, nullptr, kMoney};
    return fields;
}

// From 备注1 to 毛利: the goods' costs and category path, all hidden.
QList<FieldDecl> costsAndPath() {
    return {{u"备注1", T, 100, 0, u"此单合计"},
            {u"进货均价", F},
            {u"最近进价", F},
            {u"最近销价", F},
            {u"是否消耗品", B},
            {u"物品归属", T, 50},
            {u"选中", B},
            {u"仓库", T, 50},
            {u"路径", T, 120},
            {u"母路径", T, 120},
            {u"子路径", T, 120},
            {u"毛利", F, 0, 8, nullptr, kMoney}};
}

// From 往来单位 to fujiashulian: the partner and the bill's payment.
QList<FieldDecl> partnerAndPayment() {
    return {{u"往来单位", T, 30, 8},
            {u"客户类型", T, 20, 8},
            {u"单号", I, 0, 10},
            {u"卡号", T, 20, 10},
            {u"songhuoren", T, 20, 10, u"送货人"},
            {u"备注", T, 80, 19},
            {u"客户来款", F, 0, 8},
            {u"合计数量", F, 0, 8},
            {u"找零", F, 0, 8},
            {u"收付金额", F, 0, 8},
            {u"fujiashulian", F}};
}

} // namespace inquiryfields

QList<FieldDecl> billInquiryFields() {
    using namespace inquiryfields;
    QList<FieldDecl> fields{{u"单据号", T, 20, 14}, {u"日期", T, 20, 10}};
    fields << goodsAndAmounts(true);
    fields << QList<FieldDecl>{{u"业务员", T, 20}, {u"操作员", T, 20, 6}, {u"单据类型", T, 50, 9}};
    fields << costsAndPath() << partnerAndPayment();
    fields << QList<FieldDecl>{
        {u"提成比率", M}, {u"仓库1", T, 20}, {u"赠品", B, 0, 4, nullptr, u"是;否"}, {u"车号", T, 20}};
    return fields;
}

QList<FieldDecl> orderInquiryFields() {
    using namespace inquiryfields;
    QList<FieldDecl> fields{{u"状态", T, 10, 6}, {u"单据号", T, 20, 14}, {u"日期", T, 20, 10}};
    fields << goodsAndAmounts(false);
    fields << QList<FieldDecl>{{u"操作员", T, 20, 6}, {u"单据类型", T, 50, 9}};
    fields << costsAndPath();
    // The order inquiry keeps the salesman after the gross profit.
    fields << FieldDecl{u"业务员", T, 20};
    fields << partnerAndPayment();
    return fields;
}

QList<FieldDecl> tradeDetailFields() {
    using namespace inquiryfields;
    // A bill number whole ("20261216XS00001"): cut at 14 one bill of the day looked like the next.
    QList<FieldDecl> fields{{u"单据号", T, 20, 16}, {u"日期", T, 20, 10}};
    fields << goodsAndPrice(false);
    fields << QList<FieldDecl>{{u"金额", F, 0, 8, nullptr, kMoney, Platform::FieldKind::Calculated},
                               {u"操作员", T, 20, 6},
                               {u"单据类型", T, 50, 9}};
    fields << costsAndPath();
    fields << QList<FieldDecl>{
        {u"业务员", T, 20},  {u"往来单位", T, 30, 8}, {u"客户类型", T, 20, 8},
        {u"单号", I, 0, 10}, {u"卡号", T, 20, 10},    {u"备注", T, 80, 19},
        {u"客户来款", F},    {u"合计数量", F},        {u"找零", F},
        {u"合计金额", F},    {u"收付金额", F},        {u"songhuoren", T, 20, 10, u"送货人"},
        {u"fujiashulian", F}};
    return fields;
}

} // namespace Kavrel
