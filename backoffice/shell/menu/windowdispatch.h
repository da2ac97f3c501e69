#pragma once
// How the back office opens its windows. The main menu, the navigation window and the windows that
// borrow another window (a pick list) all open windows through these routines, which find the window
// class in the WindowRegistry: a window folder registers its classes there and is thereby reachable.
// A window built here for a governed item whose operator lacks its 修改 is served view-only
// (ServeViewOnly), whoever opens it: a list borrowed for a pick without even 查看 still picks. One he may
// change asks again at each save (ServeWhileAllowed), as the right may be taken away while it is open.

#include "backoffice/shell/menu/menuitems.h"

#include <QString>

class QWidget;

namespace Kavrel {

class TForm1;
struct BillItemRule;

// Writes the code (unless kNoCode), then brings the child of that caption to the top (a minimised child
// stays minimised) or, with none open, creates the class as a new child. Returns the window, or null
// when the class is not registered (yet).
QWidget* ShowChildByCaption(TForm1& frame, int code, const QString& caption, const QString& windowClass);

// A new window of the class shown as a child of the frame, whatever is open; null when not registered.
// A window that sets Qt::WindowMaximized in its constructor opens maximised.
QWidget* CreateChild(TForm1& frame, const QString& windowClass);

// Creates the dialog class with the frame as owner, runs it modally and destroys it; nothing when the
// class is not registered (yet).
void ShowModalDialog(TForm1& frame, const QString& dialogClass);

// The bill window for a bill item under the one-bill-window rule; a refusal shows its plain box.
void OpenBillWindow(TForm1& frame, const BillItemRule& rule);

// Writes the item's code and applies its pattern. The caller has checked that the item may run.
// ItemPattern::Action items are the menu's own and do nothing here.
void OpenMenuItem(TForm1& frame, const MenuItemDef& item);

} // namespace Kavrel
