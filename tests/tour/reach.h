#pragma once
// Whether a person can reach every control of a window on the screen it stands on: each button, input
// and grid lies wholly inside its parents and the available screen, or inside a scroll area that scrolls
// to it.

#include <QStringList>

class QWidget;

namespace Tour {

// The visible controls of the window (its own descendants) that cannot be reached, each as
// "objectName (class) text at x,y w×h" in the window's coordinates; empty when all can.
QStringList unreachableControls(const QWidget& window);

} // namespace Tour
