#include "tests/tour/reach.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>

namespace Tour {

namespace {

// Controls that a person works with. Parts of another control (a combo box's line edit, a spin box's
// arrows, a grid's cell editor, a tab bar's scroll buttons, a scroll bar) count with their control.
bool isControl(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget);
}

bool isPartOfAnother(const QWidget& widget, const QWidget& window) {
    for (const QWidget* p = widget.parentWidget(); p && p != &window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QScrollBar*>(p))
            return true;
    }
    return false;
}

// The scroll value that brings [start, start + length) of the content into a view `size` long, from
// `value`, within the scroll bar's range; the content then moves by value - the result.
int scrolledTo(const QScrollBar* bar, int value, int start, int length, int size) {
    if (!bar)
        return value;
    int wanted = value;
    if (start < 0)
        wanted = value + start;
    else if (start + length > size)
        wanted = value + (start + length - size);
    return std::clamp(wanted, bar->minimum(), bar->maximum());
}

// `rect` (in `viewport`'s coordinates) after its scroll area scrolled as far as it can to show it.
QRect scrolledIntoView(const QAbstractScrollArea& area, const QRect& rect) {
    const QSize size = area.viewport()->size();
    const QScrollBar* h = area.horizontalScrollBar();
    const QScrollBar* v = area.verticalScrollBar();
    const int dx = h->value() - scrolledTo(h, h->value(), rect.x(), rect.width(), size.width());
    const int dy = v->value() - scrolledTo(v, v->value(), rect.y(), rect.height(), size.height());
    return rect.translated(dx, dy);
}

const QAbstractScrollArea* scrollAreaOfViewport(const QWidget& widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area && area->viewport() == &widget ? area : nullptr;
}

bool reachable(const QWidget& control, const QWidget& window) {
    QRect rect = control.rect();
    const QWidget* child = &control;
    for (const QWidget* parent = control.parentWidget(); parent;
         child = parent, parent = parent->parentWidget()) {
        rect.translate(child->pos());
        if (const QAbstractScrollArea* area = scrollAreaOfViewport(*parent))
            rect = scrolledIntoView(*area, rect);
        if (!parent->rect().contains(rect))
            return false;
        if (parent->isWindow())
            break;
    }
    const QScreen* screen = window.screen();
    const QRect onScreen(window.window()->mapToGlobal(rect.topLeft()), rect.size());
    return !screen || screen->availableGeometry().contains(onScreen);
}

QString describe(const QWidget& control, const QWidget& window) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        text = button->text();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        text = edit->text();
    const QRect rect(control.mapTo(&window, QPoint(0, 0)), control.size());
    return QStringLiteral("%1 (%2) \"%3\" at %4,%5 %6×%7")
        .arg(control.objectName(), QString::fromLatin1(control.metaObject()->className()), text)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

} // namespace

QStringList unreachableControls(const QWidget& window) {
    QStringList unreachable;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->window() != window.window() || !control->isVisibleTo(&window) || !isControl(*control) ||
            isPartOfAnother(*control, window))
            continue;
        if (!reachable(*control, window))
            unreachable << describe(*control, window);
    }
    return unreachable;
}

} // namespace Tour
