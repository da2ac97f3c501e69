#pragma once
// Whether a window manager draws the frames, title bars included, round the program's windows: a till's
// bare X display has none, and a window shows its title only where it draws one itself (owncaption.h).

namespace Platform {

// True where a window manager or the window system frames top-level windows: on X, while a window manager
// runs on the display (asked of the X server each time, so that a window already shown is not needed);
// on Wayland always (the compositor or Qt decorates); elsewhere, where the platform gives its windows a
// frame (Windows, macOS; not a frame buffer, nor the offscreen platform without its frame margins).
bool WindowFramesDrawn();

} // namespace Platform
