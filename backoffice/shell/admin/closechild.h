#pragma once

class QWidget;

namespace Kavrel {

// Closes an MDI child together with its frame (the window alone when it has none).
void CloseChildWindow(QWidget* window);

} // namespace Kavrel
