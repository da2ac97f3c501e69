/*
 * Builds the shared form of the operator dialogs and handles Enter for them. LayOutDialog makes
 * the two named buttons, stacks the labelled rows above them and fixes the dialog's size. A
 * dialog's key handler calls PressFocusedButton first, and otherwise moves the cursor along its
 * own Enter chain.
 */
#include "forms/dialogform.h"

#include "platform/ui/namedcontrols.h"
#include "platform/ui/placement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Forms {

DialogButtons LayOutDialog(QDialog* dialog, const QList<QPair<QString, QWidget*>>& rows,
                           const QString& okCaption, const QString& cancelCaption) {
    DialogButtons result{Platform::makeNamed<QPushButton>(dialog, "BitBtn1", okCaption),
                         Platform::makeNamed<QPushButton>(dialog, "BitBtn2", cancelCaption)};
    // Neither button is auto-default, so Return in an input does not press 确定 ahead of the
    // dialog's own Enter handling.
    for (QPushButton* button : {result.ok, result.cancel})
        button->setAutoDefault(false);

    auto* form = new QFormLayout;
    for (const auto& [label, input] : rows)
        form->addRow(label, input);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(result.ok);
    buttons->addWidget(result.cancel);
    auto* layout = new QVBoxLayout(dialog);
    // Compact: as large as the inputs need and no larger, and where the person looks.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Every input is at least 200 pixels wide; under the fixed size constraint this sets the
    // dialog's width.
    for (const auto& row : rows)
        row.second->setMinimumWidth(200);
    layout->addLayout(form);
    layout->addLayout(buttons);
    Platform::CentreWhenShown(*dialog);
    return result;
}

void ShowAsPassword(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet property takes a character code, here that of '*'.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(int(u'*')));
}

bool PressFocusedButton(QWidget* dialog, const QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // Only a visible, enabled button that holds the focus is clicked; with the focus in an input
    // this returns false, so the caller can move the cursor on.
    auto* button = qobject_cast<QAbstractButton*>(dialog->focusWidget());
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace Forms
