#pragma once
// A dialog's caption where no window manager draws title bars (a till's bare X display): the dialog shows
// it itself, in a strip across its top, so that the cashier sees which window stands over the sale.

class QDialog;

namespace Platform {

// Adds the caption strip (the dialog's title, objectName "Caption") above the dialog's layout when the
// window it stands over has no frame drawn round it; a dialog of a fixed size grows by the strip. Call once
// the dialog has its title, its layout and its parent; execDialog calls it for every dialog, a second call
// does nothing.
void ShowOwnCaption(QDialog& dialog);

} // namespace Platform
