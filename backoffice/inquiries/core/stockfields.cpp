/*
 * Declares the field lists of the two stock grids from shared pieces. goodsAndSizes, stockAndValue
 * and pricesToPinyin are appended in a different order for each report, with other fields between
 * them, and every call builds a fresh list. The two reports differ in where the limits, 单位 and 型号
 * sit and in the price formats they pass.
 */
#include "backoffice/inquiries/core/stockfields.h"

namespace Kavrel {

using Platform::FieldDecl;
using Platform::FieldKind;
using T = Platform::FieldType;

namespace stockfields {

// 编号, 条码, 名称 and the quantities by size.
QList<FieldDecl> goodsAndSizes() {
    QList<FieldDecl> fields{
        {u"编号", T::Text, 20, 10}, {u"条码", T::Text, 20, 13}, {u"名称", T::Text, 30, 20}};
    // Eleven size columns, 码34 to 码44 in ascending order, each an Int with no further settings.
    static const char16_t* const sizes[] = {u"码34", u"码35", u"码36", u"码37", u"码38", u"码39",
                                            u"码40", u"码41", u"码42", u"码43", u"码44"};
    for (const char16_t* size : sizes)
        fields.append({size, T::Int});
    return fields;
}

// From 销价1 to 拼音码: the sale prices, then the hidden goods columns.
QList<FieldDecl> pricesToPinyin(const char16_t* price2Format, const char16_t* memberFormat) {
    // Only 销价2 and 会员价 take their format from the caller, and a null format, which the stock
    // status passes for 会员价, goes in as given.
    return {{u"销价1", T::Float, 0, 8, nullptr, u"0.000"},
            {u"销价2", T::Float, 0, 8, nullptr, price2Format},
            {u"销价3", T::Float, 0, 8, nullptr, u"0.000"},
            {u"销价4", T::Float, 0, 8, nullptr, u"0.000"},
            {u"会员价", T::Float, 0, 8, nullptr, memberFormat},
            {u"最近销价", T::Float, 0, 8, nullptr, u"0.00"},
            {u"是否消耗品", T::Bool},
            {u"产地", T::Text, 50, 10},
            {u"路径", T::Text, 120},
            {u"母路径", T::Text, 120},
            {u"子路径", T::Text, 120},
            {u"拼音码", T::Text, 20}};
}

// From 库存数量 to 规格: the stock, its costs and value, and the goods' kind.
QList<FieldDecl> stockAndValue() {
    // 库存金额 is a Calculated field, and StockCalcFields sets its value for each row.
    return {{u"库存数量", T::Float, 0, 8},
            {u"最近进价", T::Float, 0, 8, nullptr, u"0.00"},
            {u"进货均价", T::Float, 0, 8, nullptr, u"0.00"},
            {u"库存金额", T::Float, 0, 10, nullptr, u"0.00", FieldKind::Calculated},
            {u"类别", T::Text, 20, 8},
            {u"品牌名", T::Text, 20, 8},
            {u"规格", T::Text, 20, 8}};
}

} // namespace stockfields

QList<FieldDecl> stockStatusFields() {
    using namespace stockfields;
    QList<FieldDecl> fields = goodsAndSizes();
    fields << stockAndValue();
    // In the status grid the limits come after the stock and value columns, and 单价 carries 零售价 and
    // "0.00".
    fields << QList<FieldDecl>{
        {u"库存上限", T::Float, 0, 8}, {u"库存下限", T::Float, 0, 8},
        {u"型号", T::Text, 20, 8},     {u"厂商", T::Text, 20},
        {u"单位", T::Text, 10, 4},     {u"单价", T::Float, 0, 8, u"零售价", u"0.00"},
    };
    fields << pricesToPinyin(u"0.000", nullptr);
    // StockCalcFields reads 辅助数量 as the pack size for the 数量备注 it calculates.
    fields << QList<FieldDecl>{
        {u"仓库", T::Text, 50, 10},
        {u"图片路径", T::Text, 100, 20},
        {u"备注", T::Text, 80, 20},
        {u"供应商", T::Text, 30, 12},
        {u"辅助数量", T::Money, 0, 8},
        {u"辅助单位", T::Text, 8, 6},
        {u"数量备注", T::Text, 20, 20, nullptr, nullptr, FieldKind::Calculated},
    };
    return fields;
}

QList<FieldDecl> stockLimitFields() {
    using namespace stockfields;
    QList<FieldDecl> fields = goodsAndSizes();
    // The limit report puts the limits right after the size columns and has no 辅助数量 or 数量备注, so
    // StockCalcFields writes no note there.
    fields << QList<FieldDecl>{{u"库存上限", T::Float, 0, 8}, {u"库存下限", T::Float, 0, 8}};
    fields << stockAndValue();
    fields << QList<FieldDecl>{
        {u"单位", T::Text, 10, 4},
        {u"单价", T::Float, 0, 8, u"零售价", u"0.000"},
        {u"型号", T::Text, 20, 8},
    };
    // Prices here take more decimals: 销价2 takes four and 会员价 takes three.
    fields << pricesToPinyin(u"0.0000", u"0.000");
    fields << QList<FieldDecl>{
        {u"仓库", T::Text, 50, 10},      {u"厂商", T::Text, 20, 8},  {u"供应商", T::Text, 30, 12},
        {u"图片路径", T::Text, 100, 20}, {u"备注", T::Text, 80, 20},
    };
    return fields;
}

} // namespace Kavrel
