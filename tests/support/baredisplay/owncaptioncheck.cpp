#include "tests/support/baredisplay/owncaptioncheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace TestSupport {

namespace {

const QString kCaption = u"Caption"_s;

// A part of another control, sized by it: a list's or table's (a cell editor, its corner button, which the
// list clips and scrolls), or the text box inside a combo box or a spin box.
bool partOfAControl(const QWidget& control, const QWidget& window) {
    for (const QWidget* w = control.parentWidget(); w && w != &window; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
            qobject_cast<const QAbstractSpinBox*>(w))
            return true;
    return false;
}

QString described(const QWidget& control, const QRect& at) {
    return u"%1 %2 at %3,%4 %5x%6"_s
        .arg(QString::fromLatin1(control.metaObject()->className()), control.objectName())
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height());
}

// The size a control needs to show what it holds: a label's text whole, wrapped at its width where it wraps.
QSize needed(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control); label && label->wordWrap())
        return {0, label->heightForWidth(label->width())};
    return control.minimumSizeHint();
}

} // namespace

void verifyOwnCaption(const QWidget& window) {
    const auto captions = window.findChildren<QLabel*>(kCaption);
    QVERIFY2(captions.size() == 1, qPrintable(window.objectName() + u": %1 captions"_s.arg(captions.size())));
    const QLabel& caption = *captions.first();
    QVERIFY2(caption.isVisible(), qPrintable(window.windowTitle()));
    QCOMPARE(caption.text(), window.windowTitle());
    QCOMPARE(caption.geometry(), QRect(0, 0, window.width(), caption.height()));
    QVERIFY2(caption.width() >= caption.sizeHint().width() && caption.height() >= caption.sizeHint().height(),
             qPrintable(window.windowTitle()));
    const QRect below(0, caption.height(), window.width(), window.height() - caption.height());
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control == &caption || !control->isVisible() || partOfAControl(*control, window) ||
            !(qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control) ||
              qobject_cast<const QComboBox*>(control) || qobject_cast<const QLabel*>(control)))
            continue;
        const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
        QVERIFY2(below.contains(at), qPrintable(window.windowTitle() + u": "_s + described(*control, at)));
        const QSize need = needed(*control);
        QVERIFY2(at.width() >= need.width() && at.height() >= need.height(),
                 qPrintable(window.windowTitle() + u": "_s + described(*control, at) +
                            u" needs %1x%2"_s.arg(need.width()).arg(need.height())));
    }
}

void verifyNoOwnCaption(const QWidget& window) {
    QVERIFY2(window.findChildren<QLabel*>(kCaption).isEmpty(), qPrintable(window.windowTitle()));
}

} // namespace TestSupport
