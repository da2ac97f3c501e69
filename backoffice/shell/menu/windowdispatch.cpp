#include "backoffice/shell/menu/windowdispatch.h"

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/billwindowrule.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/serverdataset.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/ui/messagebox.h"

#include <QDialog>
#include <QMdiSubWindow>
#include <memory>

namespace Kavrel {

namespace {

const QString kBillWindowClass = QStringLiteral("TForm9");

void writeCode(TForm1& frame, int code) {
    if (code != kNoCode)
        frame.FormModeTag = code;
}

// A window of a governed item that the operator may not change is served view-only, however it was
// opened (the menu, the navigation window, a pick from another window). The menu opens none without a
// right; another window may still borrow it without one, as a bill borrows the customer list to pick.
// One he may change asks again at each save, as his right may be taken away while it is open.
void applyRight(TForm1& frame, const QString& windowClass, QWidget& window) {
    const MenuItemDef* item = FindGovernedItem(windowClass, window.windowTitle());
    const MainMenu* menu = MainMenu::Of(frame);
    if (!item || !menu)
        return;
    if (menu->Right(item->component) != ItemRight::Edit)
        ServeViewOnly(frame, window);
    else if (frame.CurrentOperator() != kAdministratorName)
        ServeWhileAllowed(frame, window, [&frame, component = item->component] {
            MainMenu* current = MainMenu::Of(frame);
            return !current || current->MayChange(component);
        });
}

} // namespace

QWidget* CreateChild(TForm1& frame, const QString& windowClass) {
    QWidget* window = WindowRegistry::Create(windowClass);
    if (!window)
        return nullptr;
    applyRight(frame, windowClass, *window);
    const bool maximised = window->windowState().testFlag(Qt::WindowMaximized);
    frame.ShowChild(window);
    if (maximised) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            sub->showMaximized();
    }
    return window;
}

QWidget* ShowChildByCaption(TForm1& frame, int code, const QString& caption, const QString& windowClass) {
    writeCode(frame, code);
    if (QWidget* open = frame.FindChildByCaption(caption)) {
        frame.RaiseChild(open);
        return open;
    }
    return CreateChild(frame, windowClass);
}

void ShowModalDialog(TForm1& frame, const QString& dialogClass) {
    std::unique_ptr<QWidget> window(WindowRegistry::Create(dialogClass));
    auto* dialog = qobject_cast<QDialog*>(window.get());
    if (!dialog)
        return;
    applyRight(frame, dialogClass, *dialog);
    dialog->setParent(&frame, dialog->windowFlags() | Qt::Dialog);
    Platform::execDialog(*dialog);
}

void OpenBillWindow(TForm1& frame, const BillItemRule& rule) {
    const QList<QMdiSubWindow*> subs = frame.MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    QList<QWidget*> windows;
    QList<OpenChild> children;
    for (QMdiSubWindow* sub : subs) {
        if (QWidget* child = sub->widget()) {
            windows.append(child);
            children.append(
                {child->windowTitle(), WindowRegistry::ClassName(*child->metaObject()) == kBillWindowClass});
        }
    }
    const BillDecision decision = DecideBillWindow(rule, children);
    switch (decision.kind) {
    case BillDecision::Refuse:
        Platform::plainBox(decision.message, &frame);
        break;
    case BillDecision::Raise:
        frame.RaiseChild(windows[decision.child]);
        break;
    case BillDecision::Create:
        CreateChild(frame, kBillWindowClass);
        break;
    }
}

void OpenMenuItem(TForm1& frame, const MenuItemDef& item) {
    writeCode(frame, item.code);
    switch (item.pattern) {
    case ItemPattern::RaiseOrCreate:
        ShowChildByCaption(frame, kNoCode, item.windowCaption, item.windowClass);
        break;
    case ItemPattern::OneBillWindow:
        if (const BillItemRule* rule = FindBillItemRule(item.component))
            OpenBillWindow(frame, *rule);
        break;
    case ItemPattern::Modal:
        ShowModalDialog(frame, item.windowClass);
        break;
    case ItemPattern::Nothing:
    case ItemPattern::Action:
        break;
    }
}

} // namespace Kavrel
