#include "platform/ui/owncaption.h"

#include "platform/ui/namedcontrols.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>

namespace Platform {

namespace {

// Whether a window manager draws frames here, as far as the window the dialog stands over tells: a shown
// window without one has its frame where the window itself is.
bool framesDrawn(const QDialog& dialog) {
    const QWidget* over = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!over || !over->isVisible())
        return true;
    return over->frameGeometry() != over->geometry();
}

} // namespace

void ShowOwnCaption(QDialog& dialog) {
    auto* layout = qobject_cast<QBoxLayout*>(dialog.layout());
    if (!layout || framesDrawn(dialog))
        return;
    const bool fixed = dialog.minimumSize() == dialog.maximumSize();
    // As a title bar looks: the title in white on the blue of the till's banner, at the dialog's top.
    auto* caption = makeNamed<QLabel>(&dialog, "Caption", dialog.windowTitle());
    caption->setStyleSheet(
        QStringLiteral("background-color: rgb(24, 72, 140); color: white; font-weight: bold; padding: 4px;"));
    QMargins margins = layout->contentsMargins();
    margins.setTop(0);
    layout->setContentsMargins(margins);
    layout->insertWidget(0, caption);
    if (fixed)
        dialog.setFixedSize(dialog.sizeHint());
}

} // namespace Platform
