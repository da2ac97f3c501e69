#pragma once
// The wait cursor for the length of a scope: set on construction, restored on destruction, also when the
// scope ends by an error.

#include <QGuiApplication>

namespace Platform {

class WaitCursor {
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) { QGuiApplication::setOverrideCursor(shape); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace Platform
