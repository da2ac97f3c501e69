#pragma once
// closeWindow: what a window's 关闭 button does. An MDI child closes through its frame, so that the frame
// goes with it and the main window's close handling runs; any other window closes itself.

class QWidget;

namespace Platform {

void closeWindow(QWidget& window);

} // namespace Platform
