#pragma once
// What the membership window tests share: a window opened from the main menu as the user opens it, the
// values of a column of a dataset, the titles of a grid, and closed windows really gone.

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace MemberTest {

// The window the menu item opened (or raised), as the active MDI child.
template <class T> T* OpenMenu(Kavrel::TForm1& frame, const QString& component) {
    Kavrel::OpenMenuItem(frame, *Kavrel::FindMenuItem(component));
    QMdiSubWindow* sub = frame.MdiArea->activeSubWindow();
    return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
}

// The column's values in the dataset's order, or sorted.
inline QStringList ColumnValues(Platform::ClientDataSet& rows, const QString& field, bool sorted = false) {
    QStringList found;
    for (rows.First(); !rows.Eof(); rows.Next())
        found << rows.FieldByName(field)->AsString();
    if (sorted)
        found.sort();
    return found;
}

inline QStringList GridTitles(const Platform::DBGrid& grid) {
    QStringList titles;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        titles << grid.model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// Windows closed since are deleted.
inline void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace MemberTest
