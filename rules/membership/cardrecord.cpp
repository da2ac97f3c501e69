/*
 * Declares the columns of a vipcard row from one shared list, either in the list's order or with
 * chosen columns first, and reads a card by its number and its state. Every declaring function and
 * CardRecordColumnCount take names, types and sizes from the same list.
 */
#include "rules/membership/cardrecord.h"

#include "platform/dataset/declarefields.h"

namespace Rules {

using Platform::FieldType;

namespace {

const QList<Platform::FieldDecl>& cardRecordFields() {
    using T = FieldType;
    // Built once, on the first call. Its order is the declared order, so a count cuts from the
    // end: of these 54 entries, count 51 leaves out 性别, 生日 and 联系地址.
    static const QList<Platform::FieldDecl> fields{
        {u"卡号", T::Text, 25},
        {u"名称", T::Text, 30},
        {u"制卡日期", T::DateTime},
        {u"发卡日期", T::DateTime},
        {u"到期日期", T::DateTime},
        {u"生效日期", T::DateTime},
        {u"失效日期", T::DateTime},
        {u"卡类型", T::Text, 20},
        {u"卡状态", T::Text, 20},
        {u"卡等级", T::Text, 20},
        {u"卡类别", T::Text, 20},
        {u"折扣率", T::Float},
        {u"当前余额", T::Float},
        {u"当前积分", T::Int},
        {u"发卡金额", T::Float},
        {u"保底金额", T::Float},
        {u"对应客户", T::Text, 20},
        {u"持有人", T::Text, 20},
        {u"证件号码", T::Text, 25},
        {u"身份证", T::Text, 20},
        {u"电话", T::Text, 20},
        {u"手机", T::Text, 20},
        {u"邮编", T::Text, 10},
        {u"居住地", T::Text, 20},
        {u"户口所在地", T::Text, 20},
        {u"Email", T::Text, 20},
        {u"QQ", T::Text, 20},
        {u"文化程度", T::Text, 10},
        {u"爱好", T::Text, 30},
        {u"身高", T::Int},
        {u"体重", T::Int},
        {u"血型", T::Int},
        {u"婚姻状况", T::Int},
        {u"民族", T::Text, 10},
        {u"出生地", T::Text, 20},
        {u"工作单位", T::Text, 20},
        {u"职务", T::Text, 10},
        {u"收入水平", T::Text, 15},
        {u"父号", T::Text, 20},
        {u"附卡数量", T::Int},
        {u"最近使用时间", T::DateTime},
        {u"总积分", T::Int},
        {u"消费总额", T::Int},
        {u"消费次数", T::Int},
        {u"备注", T::Text, 50},
        {u"是否折扣", T::Bool},
        {u"是否储值", T::Bool},
        {u"是否积分", T::Bool},
        {u"操作员", T::Text, 20},
        {u"Atemp", T::Int},
        {u"test", T::Text, 50},
        {u"性别", T::Bool},
        {u"生日", T::DateTime},
        {u"联系地址", T::Text, 30},
    };
    return fields;
}

} // namespace

int CardRecordColumnCount() {
    return int(cardRecordFields().size());
}

void DeclareCardRecord(Platform::ClientDataSet& cards, int count) {
    const QList<Platform::FieldDecl>& all = cardRecordFields();
    // A negative count takes every entry; otherwise count must not exceed the list's size.
    Platform::DeclareFields(cards, count < 0 ? all : all.first(count));
    // Declared shown or not by each window; every column starts visible.
    for (Platform::Field* field : cards.Fields())
        field->Visible = true;
}

void DeclareCardRecordShowing(Platform::ClientDataSet& cards, const QStringList& shown) {
    QList<Platform::FieldDecl> ordered;
    // The outer loop walks shown, so its order wins: {"手机", "卡号"} declares 手机 first. A name that
    // no column has adds nothing.
    for (const QString& name : shown)
        for (const Platform::FieldDecl& decl : cardRecordFields())
            if (QStringView(decl.name) == name)
                ordered.append(decl);
    // Columns that are not named follow in the record's order, so none is left out.
    for (const Platform::FieldDecl& decl : cardRecordFields())
        if (!shown.contains(QString::fromUtf16(decl.name)))
            ordered.append(decl);
    Platform::DeclareFields(cards, ordered);
    for (Platform::Field* field : cards.Fields())
        field->Visible = shown.contains(field->FieldName());
}

void ShowCardFlags(Platform::ClientDataSet& cards) {
    for (Platform::Field* field : cards.Fields()) {
        // Only Bool columns get a format; 性别 shows 男 for true, matching how registration stores
        // it.
        if (field->DataType() == FieldType::Bool)
            field->DisplayFormat = field->FieldName() == QStringLiteral("性别") ? QStringLiteral("男;女")
                                                                                : QStringLiteral("是;否");
    }
}

Platform::BoundQuery CardByNumber(const QString& typed) {
    const QString number = typed.trimmed();
    // An empty number yields a condition that is never true, so the dataset opens with the card
    // columns and no row.
    if (number.isEmpty())
        return {QStringLiteral("select * from vipcard where 1 = 0"), {}};
    return {QStringLiteral("select * from vipcard where 卡号 = ?"), {number}};
}

QString CardStateOf(const Platform::ClientDataSet& cards) {
    // Without an open dataset or a row, the state is empty, which matches no CardState name.
    if (!cards.Active() || cards.IsEmpty())
        return {};
    return cards.FieldByName(QStringLiteral("卡状态"))->AsString().trimmed();
}

} // namespace Rules
