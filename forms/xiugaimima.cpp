/*
 * Runs the logged-in operator's own password dialog, in a change mode and in a first-password
 * mode. The constructor builds the boxes, opens the operator's chaozhuoyuan row through
 * ClientDataSet1 and connects 确定 to BitBtn1Click. BitBtn1Click trims the boxes, checks the entry
 * against the stored Pass and stores the new password. Enter moves between the boxes through the
 * key preview. In the first-password mode the old box is hidden and stays empty, and the new
 * password must not be empty.
 */
#include "forms/xiugaimima.h"

#include "forms/dialogform.h"
#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/operators/operatorpassword.h"
#include "rules/providers/catalogue.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace Forms {

namespace {

QLineEdit* passwordBox(QWidget* parent, const QString& name) {
    auto* edit = Platform::makeNamed<QLineEdit>(parent, name);
    ShowAsPassword(edit);
    return edit;
}

// Writes the trimmed text back into the box, so the checks and the store see exactly what is
// shown.
void trimInPlace(QLineEdit* edit) {
    edit->setText(Platform::TrimBlanks(edit->text()));
}

} // namespace

TForm19::TForm19(const QString& operatorName, Platform::AppServer* server, QWidget* parent,
                 const QString& closeCaption, PasswordChoice choice)
    : QDialog(parent), m_choice(choice) {
    setObjectName(QStringLiteral("Form19"));
    const bool first = choice == PasswordChoice::First;
    setWindowTitle(first ? kFirstPasswordTitle : QStringLiteral("修改密码"));

    Edit1 = Platform::namedReadOnlyBox(this, "Edit1");
    Edit2 = passwordBox(this, QStringLiteral("Edit2"));
    Edit3 = passwordBox(this, QStringLiteral("Edit3"));
    Edit4 = passwordBox(this, QStringLiteral("Edit4"));
    QList<QPair<QString, QWidget*>> rows{{QStringLiteral("用户名称"), Edit1},
                                         {QStringLiteral("旧密码"), Edit2},
                                         {QStringLiteral("新密码"), Edit3},
                                         {QStringLiteral("新密码确认"), Edit4}};
    // The old password is the empty one: the operator is not asked for it. The hint says why he is asked,
    // where a bare till display shows no title.
    if (first) {
        // Index 1 is the old-password row; the hint then goes first, above the operator's name.
        rows.removeAt(1);
        Edit2->hide();
        rows.prepend({QString(), Platform::makeNamed<QLabel>(this, "FirstPasswordHint", kFirstPasswordHint)});
    }
    const DialogButtons buttons = LayOutDialog(this, rows, QStringLiteral("确定"), closeCaption);
    BitBtn1 = buttons.ok;
    BitBtn2 = buttons.cancel;

    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    ClientDataSet1->SetRemoteServer(server);
    ClientDataSet1->ProviderName = Rules::Providers::kOperators;

    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { Platform::runGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The key preview sees keys before the focused box does; FormKeyDown's result says whether it
    // took the key.
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });

    Platform::runGuarded([&] { FormCreate(operatorName); });
}

void TForm19::FormCreate(const QString& operatorName) {
    Edit1->setText(operatorName);
    // The row is found by the operator's 姓名, bound as the only parameter.
    ClientDataSet1->CommandText = QStringLiteral("select * from chaozhuoyuan where 姓名 = ?");
    ClientDataSet1->Params() = {Platform::Param{QString(), Platform::FieldType::Text, operatorName}};
    ClientDataSet1->Open();
}

void TForm19::showEvent(QShowEvent* event) {
    // Focus is set after the base show: in the first-password mode to the new password, since
    // Edit2 is hidden, otherwise to the old password.
    QDialog::showEvent(event);
    (m_choice == PasswordChoice::First ? Edit3 : Edit2)->setFocus();
}

// Enter walks old -> new -> confirmation -> 确定, and there presses it.
bool TForm19::FormKeyDown(QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // A focused button takes Enter first, so Enter on 确定 confirms. Enter anywhere outside the
    // chain, such as the read-only Edit1, returns false and goes on to the dialog.
    if (PressFocusedButton(this, key))
        return true;
    if (Edit2->hasFocus())
        Edit3->setFocus();
    else if (Edit3->hasFocus())
        Edit4->setFocus();
    else if (Edit4->hasFocus())
        BitBtn1->setFocus();
    else
        return false;
    return true;
}

bool TForm19::FirstPasswordAccepted() {
    // The empty check comes before the match, so an empty new password with the confirmation "a"
    // shows the empty message; both new boxes are cleared either way.
    if (Edit3->text().isEmpty() || Edit3->text() != Edit4->text()) {
        Platform::informationBox(Edit3->text().isEmpty() ? kEmptyNewPasswordMessage
                                                         : kUnconfirmedPasswordMessage,
                                 Platform::kInfoTitle, this);
        Edit3->clear();
        Edit4->clear();
        Edit3->setFocus();
        return false;
    }
    return true;
}

void TForm19::BitBtn1Click() {
    // Trimming comes first, so a password typed with surrounding blanks is checked and stored
    // without them.
    for (QLineEdit* edit : {Edit2, Edit3, Edit4})
        trimInPlace(edit);
    // Only the first-password mode runs this check, and it runs before the row is consulted.
    if (m_choice == PasswordChoice::First && !FirstPasswordAccepted())
        return;
    // A dataset that did not open, or holds no row for this name, fails in the same way as a wrong
    // password.
    const bool found = ClientDataSet1->Active() && !ClientDataSet1->IsEmpty();
    const QString stored =
        found ? ClientDataSet1->FieldByName(QStringLiteral("Pass"))->AsString() : QString();
    // In the first-password mode Edit2 is empty, so the rule compares the stored value with the
    // empty text.
    if (!found || !Rules::PasswordChangeAccepted(stored, Edit2->text(), Edit3->text(), Edit4->text())) {
        Platform::informationBox(QStringLiteral("密码修改失败"), Platform::kInfoTitle, this);
        // On failure all three boxes are cleared, so the operator starts over.
        for (QLineEdit* edit : {Edit2, Edit3, Edit4})
            edit->clear();
        Edit2->setFocus();
        return;
    }
    const QString refused = Rules::StoreOperatorPassword(*ClientDataSet1, Edit3->text());
    // A refusal from the store leaves the dialog open with the typed boxes as they are.
    if (!refused.isEmpty()) {
        Platform::informationBox(refused, Platform::kInfoTitle, this);
        return;
    }
    Platform::informationBox(m_choice == PasswordChoice::First ? QStringLiteral("密码设置成功")
                                                               : QStringLiteral("密码修改成功"),
                             Platform::kInfoTitle, this);
    // accept is reached only after the store succeeded.
    accept();
}

bool ChooseFirstPassword(const QString& operatorName, Platform::AppServer* server, QWidget* parent,
                         const QString& closeCaption) {
    TForm19 dialog(operatorName, server, parent, closeCaption, PasswordChoice::First);
    // Accepted only when BitBtn1Click stored the password; the second button rejects.
    return Platform::execDialog(dialog) == QDialog::Accepted;
}

} // namespace Forms
