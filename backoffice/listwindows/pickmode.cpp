/*
 * Carries out picks: looks a code up in a list's table, writes the current row into the asking
 * window's line edits, and brings the asking window back when the list finishes or closes. The
 * asking window is found through the window registry by the class the entry names, so a pick needs
 * it still open.
 */
#include "backoffice/listwindows/pickmode.h"

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace Kavrel {

PickResult RunPick(const PickTable& table, int code, Platform::ClientDataSet& list) {
    const auto entry = table.constFind(code);
    if (entry == table.constEnd())
        return PickResult::NotAPick;
    QWidget* asker = PickAsker(table, code);
    if (!asker || !list.Active() || list.IsEmpty())
        return PickResult::Refused;
    // Every target is checked before any is written, so a missing control or field refuses the
    // pick with the asking window unchanged.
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
        // Money prints the float value with two decimals, so 12.5 shows as 12.50; text takes the
        // field as a string.
        edit->setText(write->format == PickFormat::Money
                          ? Platform::formatFloat(QStringLiteral("0.00"), field->AsFloat())
                          : field->AsString());
    }
    // apply runs only after all writes, so it sees the controls already filled.
    if (entry->apply)
        entry->apply(*asker, list);
    return PickResult::Done;
}

QWidget* PickAsker(const PickTable& table, int code) {
    const auto entry = table.constFind(code);
    return entry == table.constEnd() ? nullptr : WindowRegistry::Current(entry->windowClass);
}

void ReturnToAsker(QWidget* asker) {
    if (!asker)
        return;
    // Inside the MDI frame the frame raises the asker's subwindow; a top-level asker is raised and
    // activated directly.
    if (TForm1* frame = Form1(); frame && qobject_cast<QMdiSubWindow*>(asker->parentWidget())) {
        frame->RaiseChild(asker);
        return;
    }
    asker->window()->raise();
    asker->window()->activateWindow();
}

void ReturnToAskerOnClose(const PickTable& table, int code, QWidget& list) {
    auto* frame = qobject_cast<QMdiSubWindow*>(list.parentWidget());
    // Active means the area's active subwindow for an MDI list, and the active window otherwise.
    const bool active =
        frame ? frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame : list.isActiveWindow();
    if (active)
        ReturnToAsker(PickAsker(table, code));
}

QWidget* OpenPickList(TForm1& frame, int code, const QString& caption, const QString& windowClass,
                      bool alwaysNew) {
    // Only the new-list path writes the code here; the caption path hands it to
    // ShowChildByCaption.
    if (!alwaysNew)
        return ShowChildByCaption(frame, code, caption, windowClass);
    frame.FormModeTag = code;
    return CreateChild(frame, windowClass);
}

} // namespace Kavrel
