#pragma once
// The programs' own icon, drawn here rather than taken from a file: a shop's goods box under a rising
// line of sales, on a teal tile. The application object sets it, so every window, MDI child and box
// shows it instead of the toolkit's logo.

#include <QIcon>

namespace Platform {

// The icon in the sizes title bars, menus and task bars ask for.
QIcon ProgramIcon();

// One size of it.
QPixmap ProgramIconPixmap(int side);

} // namespace Platform
