/*
 * Implements the window-menu actions on a QMdiArea: tiling, cascading, arranging the minimised
 * children, minimising or closing all of them, and listing them in a menu. Tiling lays out the
 * visible children with the most recently active first and leaves a strip at the bottom for the
 * minimised ones. The window list rebuilds its tagged entries on each call and activates a child
 * through a guarded pointer.
 */
#include "backoffice/shell/menu/childwindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <cmath>

namespace Kavrel {

namespace {

const char* const kWindowListEntry = "kvWindowListEntry";

QList<QPointer<QMdiSubWindow>> oldestActiveFirst(QMdiArea& area) {
    QList<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::ActivationHistoryOrder))
        subs.append(sub);
    return subs;
}

} // namespace

QList<QRect> HorizontalTiles(const QRect& space, int count) {
    QList<QRect> tiles;
    if (count <= 0)
        return tiles;
    // The number of columns is the floor of the square root of the count; each column gets
    // count/columns rows, and the last column takes the rest. For example, 5 windows give 2
    // columns: the first has 2 rows of height h/2, the last has 3 rows of height h/3, each w/2
    // wide.
    const int columns = qMax(1, int(std::sqrt(double(count))));
    const int width = space.width() / columns;
    int rows = count / columns;
    for (int column = 0; column < columns; ++column) {
        if (column == columns - 1)
            rows = count - tiles.size();
        // Never a division by zero: the row count is at least the column count, and so at least 1,
        // in every column.
        const int height = space.height() / rows;
        for (int row = 0; row < rows; ++row)
            tiles.append(QRect(space.x() + column * width, space.y() + row * height, width, height));
    }
    return tiles;
}

void TileChildren(QMdiArea& area) {
    QList<QMdiSubWindow*> subs;
    int iconStrip = 0;
    const QList<QMdiSubWindow*> history = area.subWindowList(QMdiArea::ActivationHistoryOrder);
    // Reverse activation history: the most recently active child gets the first tile.
    for (auto sub = history.crbegin(); sub != history.crend(); ++sub) {
        if ((*sub)->isMinimized())
            iconStrip = qMax(iconStrip, (*sub)->height());
        else if (!(*sub)->isHidden())
            subs.append(*sub);
    }
    QRect space = area.viewport()->rect();
    // The strip is as tall as the tallest minimised child, so the tiles do not cover the icons.
    space.setBottom(space.bottom() - iconStrip);
    const QList<QRect> tiles = HorizontalTiles(space, int(subs.size()));
    for (int i = 0; i < subs.size(); ++i) {
        // A maximised child is restored first so that the new geometry takes effect.
        if (subs[i]->isMaximized())
            subs[i]->showNormal();
        subs[i]->setGeometry(tiles[i]);
    }
}

void CascadeChildren(QMdiArea& area) {
    area.cascadeSubWindows();
}

void ArrangeIcons(QMdiArea& area) {
    const QRect space = area.viewport()->rect();
    int x = 0;
    // Icons fill rows from the bottom edge, left to right. A row wraps when the next icon would
    // pass the right edge, and the row above starts at the height of the tallest icon before it.
    // For example, at width 300, two icons 160 wide go on two rows.
    int bottom = space.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        // The x > 0 test still places an icon wider than the area, alone on its row.
        if (x > 0 && x + size.width() > space.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - size.height());
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
}

void MinimiseAllChildren(QMdiArea& area) {
    for (const QPointer<QMdiSubWindow>& sub : oldestActiveFirst(area)) {
        if (sub)
            sub->showMinimized();
    }
}

void CloseAllChildren(QMdiArea& area) {
    // A child may close others while it closes, hence the guarded pointers.
    for (const QPointer<QMdiSubWindow>& sub : oldestActiveFirst(area)) {
        if (sub)
            sub->close();
    }
}

void FillWindowList(QMenu& menu, QMdiArea& area) {
    for (QAction* action : menu.actions()) {
        // Entries tagged by an earlier call are removed, so repeated fills do not pile up.
        if (action->property(kWindowListEntry).toBool()) {
            menu.removeAction(action);
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> subs = area.subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty())
        return;
    QAction* separator = menu.addSeparator();
    separator->setProperty(kWindowListEntry, true);
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* sub = subs[i];
        const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        // The & makes the number the entry's keyboard mnemonic.
        QAction* entry = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        entry->setProperty(kWindowListEntry, true);
        entry->setCheckable(true);
        entry->setChecked(sub == area.activeSubWindow());
        // A guarded pointer, so an entry whose child has since closed does nothing.
        QPointer<QMdiSubWindow> target = sub;
        QObject::connect(entry, &QAction::triggered, &area, [&area, target] {
            if (target)
                area.setActiveSubWindow(target);
        });
    }
}

} // namespace Kavrel
