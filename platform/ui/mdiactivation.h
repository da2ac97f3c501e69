#pragma once
// OnMdiActivate: a window's FormActivate, run each time the MDI child becomes the active child, the
// first time included: a child shown as the active one was activated before it could hear of it; and
// FocusAfterActivation, the control an activation puts the cursor into.

#include <functional>

class QWidget;

namespace Platform {

// Runs `activate` on each activation of the MDI child `window`; nothing while it is no MDI child.
void OnMdiActivate(QWidget* window, std::function<void()> activate);

// Focuses `box` once the MDI frame has finished activating the child `window` (the frame hands the focus
// back to the child's last focused control after the activation signals), also when the activation's
// handler runs an event loop of its own (a read from the server), unless another child has become the
// active one by then: a focus that came late would make that window the active one again.
void FocusAfterActivation(QWidget* window, QWidget* box);

} // namespace Platform
