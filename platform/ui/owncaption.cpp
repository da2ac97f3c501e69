#include "platform/ui/owncaption.h"

#include "platform/ui/windowframes.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLayout>

namespace Platform {

namespace {

const QString kCaptionName = QStringLiteral("Caption");

// As a title bar looks: the title in white on the blue of the till's banner, across the dialog's top, as
// wide as the dialog whatever its layout does, and the title's text as it changes (Pos销售, Pos退货).
class CaptionStrip : public QLabel {
public:
    explicit CaptionStrip(QDialog& dialog) : QLabel(&dialog) {
        setObjectName(kCaptionName);
        setTextFormat(Qt::PlainText);
        setText(dialog.windowTitle());
        setStyleSheet(QStringLiteral(
            "background-color: rgb(24, 72, 140); color: white; font-weight: bold; padding: 4px;"));
        ensurePolished(); // the style sheet's font and padding make its height
        span();
        show(); // a dialog in the middle of being shown (a message box) has shown its children already
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            span();
        else if (event->type() == QEvent::WindowTitleChange)
            setText(parentWidget()->windowTitle());
        return false;
    }

private:
    void span() {
        setGeometry(0, 0, parentWidget()->width(), sizeHint().height());
        raise();
    }
};

} // namespace

void ShowOwnCaption(QDialog& dialog) {
    QLayout* layout = dialog.layout();
    if (!layout) // controls placed by hand: no room to make above them
        return;
    if (dialog.findChild<QLabel*>(kCaptionName, Qt::FindDirectChildrenOnly) || WindowFramesDrawn())
        return;
    const bool fixed = dialog.minimumSize() == dialog.maximumSize();
    const QSize before = dialog.size();
    const int height = (new CaptionStrip(dialog))->height();
    QMargins margins = layout->contentsMargins();
    margins.setTop(margins.top() + height);
    layout->setContentsMargins(margins);
    if (fixed)
        dialog.setFixedSize(before.width(), before.height() + height);
}

} // namespace Platform
