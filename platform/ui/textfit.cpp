#include "platform/ui/textfit.h"

#include <QLineEdit>
#include <QStyle>

namespace Platform {

int WidthToShow(const QLineEdit& edit, const QString& sample) {
    // What QLineEdit keeps around its text: the frame, its two-pixel margins on each side, the text
    // margins, and a pixel for the cursor.
    constexpr int lineEditMargins = 2 * 2 + 1;
    const int frame =
        edit.hasFrame() ? 2 * edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
    const QMargins text = edit.textMargins();
    return edit.fontMetrics().horizontalAdvance(sample) + lineEditMargins + frame + text.left() +
           text.right();
}

void WidenToShow(QLineEdit& edit, const QString& sample) {
    edit.setMinimumWidth(WidthToShow(edit, sample));
}

} // namespace Platform
