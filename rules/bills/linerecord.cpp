/*
 * Holds the one field list of a bill line and declares it on a dataset, merged with a window's
 * view. lineRecord builds the list once. DeclareLineRecord walks it in order: it puts a window's
 * own declaration in place of a record field of the same name, and applies the view's widths,
 * labels and formats to the rest. It then appends the window's own fields that the record lacks,
 * and declares the result on the dataset in place of its old fields.
 */
#include "rules/bills/linerecord.h"

#include <algorithm>

namespace Rules {

using Platform::FieldDecl;
using Platform::FieldKind;
using Platform::FieldType;

namespace {

// The record in its order; "decimal" fields are money (four fraction digits).
const QList<FieldDecl>& lineRecord() {
    // Short aliases keep each row of the table on one line.
    constexpr auto T = FieldType::Text;
    constexpr auto F = FieldType::Float;
    constexpr auto M = FieldType::Money;
    constexpr auto C = FieldKind::Calculated;
    // Built once on first use. Later calls get the same list, so pointers that named returns into
    // it stay valid.
    static const QList<FieldDecl> fields{
        {u"行号", FieldType::Int, 0, 4, nullptr, nullptr, C},
        {u"编号", T, 20, 10},
        {u"条码", T, 20},
        {u"名称", T, 50, 20},
        {u"品牌名", T, 50},
        {u"规格", T, 20, 8},
        {u"单位", T, 10, 4},
        {u"领取数量", F, 0, 8},
        {u"优惠金额", M, 0, 0, u"进价", u"0.00"},
        {u"单价", F, 0, 8, nullptr, u"0.00"},
        {u"码数", FieldType::Int},
        {u"开单价", M, 0, 0, u"销价1", u"0.00"},
        {u"开单金额", M, 0, 0, u"销价2", u"0.00"},
        {u"零售价", M, 0, 0, u"销价3", u"0.00"},
        {u"批发价", M, 0, 0, u"销价4", u"0.00"},
        {u"库存数量", M, 0, 0, u"会员价", u"0.00"},
        {u"帐面数量", F, 0, 0, nullptr, u"0.00"},
        {u"dianweidianjie", F, 0, 0, u"单位单价", u"0.00", C},
        {u"折扣", F},
        {u"金额", M, 0, 10, nullptr, u"0.00"},
        {u"物品完整性", T, 30},
        {u"是否消耗品", FieldType::Bool},
        {u"产地", T, 50},
        {u"领取人", T, 20},
        {u"领取事由", T, 30},
        {u"领取日期", T, 20},
        {u"操作员", T, 20},
        {u"单号", T, 20},
        {u"追踪", T, 4, 6, u"价格追踪"},
        {u"进货均价", F, 0, 0, nullptr, u"0.00"},
        {u"毛利", F, 0, 0, nullptr, u"0.00", C},
        {u"路径", T, 50},
        {u"附加数量", F},
        {u"dianjie", F, 0, 0, nullptr, nullptr, C},
        {u"shulian", F, 0, 0, nullptr, nullptr, C},
        {u"dianweizhekou", F, 0, 0, u"单位折扣", u"0.00"},
        {u"赠品", FieldType::Bool, 0, 4, nullptr, u"是;否"},
        {u"提成比率", M},
        {u"备注", T, 80, 20},
        {u"a3", T, 20, 0, u"类别"},
        {u"类别", T, 50},
        {u"卡号", T, 20},          // a till line's card; empty: the bill's
        {u"积分", FieldType::Int}, // the gift points of a till line
    };
    return fields;
}

// Searches the list in order by name and returns the first match, or nullptr.
template <class T> const T* named(const QList<T>& list, const char16_t* name) {
    const auto found = std::find_if(list.begin(), list.end(), [name](const T& entry) {
        return QStringView(entry.name) == QStringView(name);
    });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

void DeclareLineRecord(Platform::ClientDataSet& lines, const LineRecordView& view) {
    QList<FieldDecl> fields;
    // Each declaration is copied, so setting a width, label or format here never alters the shared
    // record.
    for (FieldDecl field : lineRecord()) {
        // A window's own declaration replaces the record field whole. The view's columns are not
        // applied to it.
        if (const FieldDecl* own = named(view.own, field.name)) {
            fields.append(*own);
            continue;
        }
        // With no columns the record's own widths stand. Otherwise a field the columns leave out
        // gets width 0 and is hidden.
        if (!view.columns.isEmpty()) {
            const LineColumn* column = named(view.columns, field.name);
            field.shown = column ? column->shown : 0;
            if (column && column->label)
                field.label = column->label;
            if (column && column->format)
                field.format = column->format;
        }
        fields.append(field);
    }
    // Own fields that the record lacks follow all record fields, in the view's order.
    for (const FieldDecl& own : view.own)
        if (!named(lineRecord(), own.name))
            fields.append(own);
    // The old fields are removed first, so declaring again replaces them rather than adding to
    // them.
    lines.ClearFields();
    Platform::DeclareFields(lines, fields);
}

} // namespace Rules
