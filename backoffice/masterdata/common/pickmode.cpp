/*
 * Carries a row picked in a list back into the window that asked for it, and appends picked goods
 * as rows with default quantity and dates. RunPick looks the code up in a PickTable, finds that
 * entry's current window and its line edits, then copies fields of the list's current row into
 * them. OpenPickList opens the list, either through ShowChildByCaption or as a new child with the
 * code stored on the frame.
 */
#include "backoffice/masterdata/common/pickmode.h"

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"

#include <QLineEdit>

namespace Kavrel {

void AppendPickedGoods(Platform::ClientDataSet& rows, const Platform::ClientDataSet& goods, bool withPrice,
                       const QString& operatorName, const QDateTime& now) {
    // Every field named here must exist in its dataset, because FieldByName's results are used
    // without a check.
    rows.Append();
    rows.FieldByName(QStringLiteral("商品编号"))
        ->SetValue(goods.FieldByName(QStringLiteral("编号"))->Value());
    rows.FieldByName(QStringLiteral("商品名称"))
        ->SetValue(goods.FieldByName(QStringLiteral("名称"))->Value());
    // Without withPrice, 原单价 keeps whatever Append gave it.
    if (withPrice)
        rows.FieldByName(QStringLiteral("原单价"))
            ->SetValue(goods.FieldByName(QStringLiteral("单价"))->Value());
    rows.FieldByName(QStringLiteral("数量"))->SetValue(1.0);
    rows.FieldByName(QStringLiteral("开始日期"))->SetValue(now);
    // The row runs 30 days from the moment given: picked at noon on day 1, it ends at noon on day
    // 31.
    rows.FieldByName(QStringLiteral("结束日期"))->SetValue(now.addDays(30));
    rows.FieldByName(QStringLiteral("操作员"))->SetValue(operatorName);
    rows.FieldByName(QStringLiteral("操作日期"))->SetValue(now);
    rows.Post();
}

PickResult RunPick(const PickTable& table, int code, Platform::ClientDataSet& list) {
    const auto entry = table.constFind(code);
    // NotAPick tells the caller the code is no pick at all. Refused means it is a pick that could
    // not be carried out.
    if (entry == table.constEnd())
        return PickResult::NotAPick;
    QWidget* asker = WindowRegistry::Current(entry->windowClass);
    if (!asker || !list.Active() || list.IsEmpty())
        return PickResult::Refused;
    // Every control and field is checked before any edit is written, so a refusal never leaves the
    // asker half filled.
    QList<std::pair<QLineEdit*, const PickWrite*>> targets;
    for (const PickWrite& write : entry->writes) {
        auto* edit = asker->findChild<QLineEdit*>(write.control);
        if (!edit || !list.FindField(write.field))
            return PickResult::Refused;
        targets.append({edit, &write});
    }
    for (const auto& [edit, write] : targets) {
        const Platform::Field* field = list.FieldByName(write->field);
        if (write->clearFirst)
            edit->clear();
        // A money field is shown with two decimals: 12.5 becomes "12.50".
        edit->setText(write->format == PickFormat::Money
                          ? Platform::formatFloat(QStringLiteral("0.00"), field->AsFloat())
                          : field->AsString());
    }
    // The entry's own follow-up runs last, once every edit holds its text.
    if (entry->apply)
        entry->apply(*asker, list);
    return PickResult::Done;
}

QWidget* OpenPickList(TForm1& frame, int code, const QString& caption, const QString& windowClass,
                      bool alwaysNew) {
    if (!alwaysNew)
        return ShowChildByCaption(frame, code, caption, windowClass);
    // The code is stored on the frame before CreateChild runs.
    frame.FormModeTag = code;
    return CreateChild(frame, windowClass);
}

} // namespace Kavrel
