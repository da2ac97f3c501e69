#pragma once
// OnMdiActivate: a window's FormActivate, run each time the MDI child becomes the active child, the
// first time included: a child shown as the active one was activated before it could hear of it.

#include <functional>

class QWidget;

namespace Platform {

// Runs `activate` on each activation of the MDI child `window`; nothing while it is no MDI child.
void OnMdiActivate(QWidget* window, std::function<void()> activate);

} // namespace Platform
