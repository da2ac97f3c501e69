#pragma once
// Where a top-level window stands on a screen, decided from sizes alone: the rule that placement.h applies
// to every window it places, callable without a window.

#include <QRect>

namespace Platform {

enum class ScreenFitting {
    Centred, // the designed size, less where the area is smaller, centred over a window or the area
    Filling, // the whole area
};

struct ScreenFit {
    QSize size;       // the window's own size, without the frame a window manager draws
    QPoint position;  // where the window's frame (the window itself where there is none) has its top left
    bool narrow = {}; // the designed width does not fit: the window takes its arrangement for less room
};

// `designed`: the window's size as designed (for a window that fills the screen, the least its designed
// arrangement takes); `frame`: what a window manager adds around it (none on a bare display); `over`: the
// window to centre over (else the area). The window never reaches past the area.
ScreenFit FitToScreen(ScreenFitting fitting, const QSize& designed, const QRect& area,
                      const QSize& frame = {0, 0}, const QRect& over = {});

} // namespace Platform
