/*
 * A modal dialog that sets a new password on the current row of the operator dataset it is given,
 * a dataset it only points to. Each time it shows, it fills the name from that row and leaves the
 * old-password box empty. On 确定 the trimmed new password goes to Rules::StoreOperatorPassword: a
 * non-empty answer is shown and keeps the dialog open, an empty one accepts it. The dataset must
 * stay on the row to change for as long as the dialog is open.
 */
#include "backoffice/shell/mimaxiugai.h"

#include "forms/dialogform.h"
#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/operators/operatorpassword.h"

#include <QKeyEvent>

namespace Kavrel {

TForm17::TForm17(Platform::ClientDataSet* operators, QWidget* parent)
    : QDialog(parent), m_operators(operators) {
    setObjectName(QStringLiteral("Form17"));
    setWindowTitle(QStringLiteral("权限设置->密码修改"));

    Edit1 = Platform::namedReadOnlyBox(this, "Edit1");
    Edit2 = Platform::namedReadOnlyBox(this, "Edit2");
    Edit3 = Platform::makeNamed<QLineEdit>(this, "Edit3");
    const Forms::DialogButtons buttons = Forms::LayOutDialog(this,
                                                             {{QStringLiteral("用户名称"), Edit1},
                                                              {QStringLiteral("旧密码"), Edit2},
                                                              {QStringLiteral("新密码"), Edit3}},
                                                             QStringLiteral("确定"), QStringLiteral("取消"));
    BitBtn1 = buttons.ok;
    BitBtn2 = buttons.cancel;

    // 确定 stores only through BitBtn1Click, while 取消 rejects without touching the dataset.
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { Platform::runGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // FormKeyDown sees the dialog's keys first and returns true for those it has handled.
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TForm17::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Read on each show rather than in the constructor, so the name matches the row the dataset is
    // on when the dialog appears.
    Edit1->setText(m_operators->FieldByName(QStringLiteral("姓名"))->AsString());
    Edit3->setFocus();
}

// Enter in the new password moves on to 确定, and there presses it.
bool TForm17::FormKeyDown(QKeyEvent& key) {
    if (Forms::PressFocusedButton(this, key))
        return true;
    // Return in another box, and every other key, is left to the dialog's own handling.
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || !Edit3->hasFocus())
        return false;
    BitBtn1->setFocus();
    return true;
}

// Trimmed like every typed password, so that the operator can log in with what was set here.
void TForm17::BitBtn1Click() {
    // The dataset must still be on the operator's row here; an empty string back means the
    // password was stored.
    const QString refused = Rules::StoreOperatorPassword(*m_operators, Platform::TrimBlanks(Edit3->text()));
    if (!refused.isEmpty()) {
        Platform::informationBox(refused, Platform::kInfoTitle, this);
        return;
    }
    accept();
}

} // namespace Kavrel
