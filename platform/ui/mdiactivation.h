#pragma once
// OnMdiActivate: a window's FormActivate, run each time the MDI child becomes the active child, the
// first time included: a child shown as the active one was activated before it could hear of it;
// FocusAfterActivation, the control an activation puts the cursor into; KeepFocusedBox, a child's cursor
// staying in its box while other children are visited.

#include <functional>

class QMdiSubWindow;
class QWidget;

namespace Platform {

// Runs `activate` on each activation of the MDI child `window`; nothing while it is no MDI child. An error
// it throws does not leave it: the window stays as `activate` left it, and the error box says the error
// after the activation, once until an activation succeeds again.
void OnMdiActivate(QWidget* window, std::function<void()> activate);

// Focuses `box` once the MDI frame has finished activating the child `window` (the frame hands the focus
// back to the child's last focused control after the activation signals), also when the activation's
// handler runs an event loop of its own (a read from the server), unless another child has become the
// active one by then: a focus that came late would make that window the active one again.
void FocusAfterActivation(QWidget* window, QWidget* box);

// The MDI child keeps its focused box when another child becomes the active one, and gets that box back
// when it is active again: Qt's leaving the maximised state passed the focus on to the next box, one
// further on each visit (a pick list opened from a box and closed again). A focused box that is disabled
// leaves the cursor in the child's window, which takes no text, until it is enabled again: Qt passed it on to
// the next box, where the next keys typed went.
void KeepFocusedBox(QMdiSubWindow* child);

} // namespace Platform
