#pragma once
// A main window's status bar as the windows have it: panels of given widths (StatusBar1.Panels).

#include <QList>

class QLabel;
class QStatusBar;

namespace Platform {

// Adds one sunken label per width, named after the bar ("StatusBar1Panel0", ...); the last one takes the
// rest of the bar. The bar's size grip is turned off.
QList<QLabel*> AddStatusPanels(QStatusBar* bar, const QList<int>& widths);

} // namespace Platform
