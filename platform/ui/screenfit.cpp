/*
 * Computes a window's size and position on a screen area. Filling returns the whole area; Centred
 * cuts the designed size to the area less the frame, centres it over the target rectangle, then
 * clamps it into the area. narrow is set in both cases.
 */
#include "platform/ui/screenfit.h"

#include <algorithm>

namespace Platform {

ScreenFit FitToScreen(ScreenFitting fitting, const QSize& designed, const QRect& area, const QSize& frame,
                      const QRect& over) {
    ScreenFit fit;
    // The frame counts: a 1024-wide design with an 8-wide frame is narrow on a 1024-wide area.
    fit.narrow = designed.width() + frame.width() > area.width();
    if (fitting == ScreenFitting::Filling) {
        fit.size = area.size();
        fit.position = area.topLeft();
        return fit;
    }
    fit.size = designed.boundedTo(area.size() - frame);
    const QSize outer = fit.size + frame;
    const QRect target = over.isEmpty() ? area : over;
    const int x = target.left() + (target.width() - outer.width()) / 2;
    const int y = target.top() + (target.height() - outer.height()) / 2;
    // Clamped so the framed window stays inside the area; a target centring it at x = -100 puts it
    // at the area's left edge, and the max keeps the upper bound at or above the lower.
    fit.position =
        QPoint(std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
               std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    return fit;
}

} // namespace Platform
