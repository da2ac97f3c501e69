/*
 * Builds labels, read-only line edits and tool buttons through makeNamed, so each has its parent
 * and objectName before any setting is applied.
 */
#include "platform/ui/namedcontrols.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace Platform {

QLabel* namedLabel(QWidget* parent, QAnyStringView name, const QString& text, QWidget* buddy) {
    auto* label = makeNamed<QLabel>(parent, name, text);
    // With no buddy the label's shortcut focuses nothing.
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLineEdit* namedReadOnlyBox(QWidget* parent, QAnyStringView name, const QString& text) {
    auto* box = makeNamed<QLineEdit>(parent, name, text);
    box->setReadOnly(true);
    return box;
}

QToolButton* namedToolButton(QWidget* parent, QAnyStringView name, const QString& text,
                             const ToolButtonLook& look) {
    auto* button = makeNamed<QToolButton>(parent, name);
    // Set after construction: makeNamed passes extra arguments before the parent, and QToolButton
    // has no constructor taking text.
    button->setText(text);
    button->setToolButtonStyle(look.style);
    button->setAutoRaise(look.autoRaise);
    button->setMinimumSize(look.minimumSize);
    return button;
}

} // namespace Platform
