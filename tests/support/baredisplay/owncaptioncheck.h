#pragma once
// What a window shows of its own caption strip (platform/ui/owncaption.h), read from its widgets.

class QWidget;

namespace TestSupport {

// The window shows one caption strip, its title whole, across its top, and every control it shows (text,
// icon, button, box) wholly below the strip and inside the window, at no less than the size it needs:
// the strip took no room from them.
void verifyOwnCaption(const QWidget& window);

// The window shows no caption strip of its own (a window manager draws its title).
void verifyNoOwnCaption(const QWidget& window);

} // namespace TestSupport
