#pragma once
// Where top-level windows stand. A window placed here gets an explicit position, so that a plain window
// manager keeps it there rather than putting it in the screen's corner, and it never reaches past the
// screen's available area. The sizes and positions are screenfit.h's rule.

#include <QSize>
#include <functional>

class QWidget;

namespace Platform {

// Centres the window on the available area of its screen, inside it. Call once the window has its size
// (from its showEvent).
void CentreOnScreen(QWidget& window);
// Centres the window over another one's window while that is visible (else on the screen), inside the
// available area.
void CentreOver(QWidget& window, const QWidget* over);

// Centres the window over the part of another window above one of its controls (a hint line the person
// reads while the window stands), so that the control stays in view; where the window is too tall for that
// part, it stands as high as the screen lets it. Call once the window has its size.
void CentreAbove(QWidget& window, const QWidget& keptInView);

// Each time the window is shown it is centred over its parent's window, or on the screen without one.
void CentreWhenShown(QWidget& window);

// Gives the window the wanted size, or less where the available area is smaller (its frame included),
// and centres it there.
void FitOnScreen(QWidget& window, const QSize& wanted);

// The window fills the available area of its screen: maximised where a window manager runs, and at that
// geometry where none does (a till's bare X display, which maximises nothing). A window that has an
// arrangement for less room is told whether to take it (`arrange(narrow)`): where its designed arrangement
// is wider than the screen, the screen would cut off its right-hand side.
void FillScreen(QWidget& window, const std::function<void(bool narrow)>& arrange = {});

// Gives a window that has not been shown yet the size its layout asks (or keeps the size it set itself,
// grown to what its layout needs), before it is shown. On an X display without a window manager a window
// keeps the size it had when it was made: one sized only while it is being shown can stay at Qt's first
// guess (100 × 30) with its buttons cut off.
void SizeBeforeShown(QWidget& window);

} // namespace Platform
