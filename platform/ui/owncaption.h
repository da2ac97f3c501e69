#pragma once
// A dialog's caption where no window manager draws title bars (a till's bare X display): the dialog shows
// it itself, in a strip across its top, so that the cashier sees which window stands before him.

class QDialog;

namespace Platform {

// Adds the caption strip (the dialog's title, objectName "Caption") across the dialog's top where no window
// manager draws frames (WindowFramesDrawn, windowframes.h). The strip stands in room that the dialog's
// layout keeps above its contents, so the contents keep theirs: the layout asks for the strip's height more,
// and a dialog of a fixed size grows by it. The strip follows the dialog's width and title. Call once the
// dialog has its title and its layout; execDialog calls it for every dialog and the message boxes for
// themselves, a second call does nothing.
void ShowOwnCaption(QDialog& dialog);

} // namespace Platform
