#include "platform/ui/owncaption.h"

#include "platform/ui/namedcontrols.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>

namespace Platform {

namespace {

const QString kCaptionName = QStringLiteral("Caption");

// Whether a window manager draws frames here, as far as the window the dialog stands over tells: a shown
// window without one has its frame where the window itself is.
bool framesDrawn(const QDialog& dialog) {
    const QWidget* over = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!over || !over->isVisible())
        return true;
    return over->frameGeometry() != over->geometry();
}

// A column for the caption strip above the dialog's contents: the dialog's layout, with its controls and
// its margins, moves into a plain widget under the strip, which spans the dialog as a title bar does.
QBoxLayout* captionColumn(QDialog& dialog) {
    QLayout* own = dialog.layout();
    if (!own)
        return nullptr; // controls placed by hand: nothing to stand above
    auto* contents = new QWidget(&dialog);
    contents->setLayout(own); // takes it from the dialog, its controls with it
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(contents, 1);
    return column;
}

} // namespace

void ShowOwnCaption(QDialog& dialog) {
    if (framesDrawn(dialog) || dialog.findChild<QLabel*>(kCaptionName, Qt::FindDirectChildrenOnly))
        return;
    const bool fixed = dialog.minimumSize() == dialog.maximumSize();
    const QSize before = dialog.size();
    QBoxLayout* column = captionColumn(dialog);
    if (!column)
        return;
    // As a title bar looks: the title in white on the blue of the till's banner, at the dialog's top.
    auto* caption = makeNamed<QLabel>(&dialog, "Caption", dialog.windowTitle());
    caption->setStyleSheet(
        QStringLiteral("background-color: rgb(24, 72, 140); color: white; font-weight: bold; padding: 4px;"));
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // a strip; the room is the contents'
    column->insertWidget(0, caption);
    // A dialog of a fixed size keeps its contents' room and grows by the strip.
    if (fixed)
        dialog.setFixedSize(before.width(), before.height() + caption->sizeHint().height());
}

} // namespace Platform
