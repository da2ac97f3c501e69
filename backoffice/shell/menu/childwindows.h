#pragma once
// The 窗口 menu's work on the frame's child windows. The menu's 层叠 tiles and its 平铺 cascades: the
// items have always been swapped so, and the menu keeps them that way.

#include <QList>
#include <QRect>

class QMdiArea;
class QMenu;

namespace Kavrel {

// The places of that many tiled children in the space, as the platform tiles horizontally: floor(sqrt(n))
// columns of full-height rows, top to bottom, left to right, the last column taking the rest.
QList<QRect> HorizontalTiles(const QRect& space, int count);

// The children that are not minimised, most recently active first, in HorizontalTiles' places; a row of
// minimised children keeps its strip along the bottom.
void TileChildren(QMdiArea& area);
void CascadeChildren(QMdiArea& area);
// Lines the minimised children up along the bottom of the area, row above row.
void ArrangeIcons(QMdiArea& area);
// From the least recently active child to the most recent.
void MinimiseAllChildren(QMdiArea& area);
// Asks each child to close, least recently active first; a child that refuses stays and the others
// are asked all the same.
void CloseAllChildren(QMdiArea& area);

// Replaces the window list at the end of the menu with one checkable entry per open child, the active
// one checked; choosing an entry activates that child.
void FillWindowList(QMenu& menu, QMdiArea& area);

} // namespace Kavrel
