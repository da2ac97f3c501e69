/*
 * Opens the cash drawer only after the logged-in cashier's password is given again. Keys reach
 * Edit1KeyDown through a key preview. Escape rejects; Return or Enter checks the typed text
 * against ClientDataSet3 for CurrentOperator.
 */
#include "till/mima.h"

#include "platform/ui/application.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/operators/logincheck.h"
#include "till/core/tillrights.h"
#include "till/pos.h"
#include "till/poskaidan.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace Tolvin {

TForm6::TForm6(TForm9& sale, TForm1& mainWindow) : QDialog(&sale), m_sale(sale), m_main(mainWindow) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("输入密码"));
    setStyleSheet(QStringLiteral("QDialog { background-color: #87ceeb; }"));
    auto* label = Platform::makeNamed<QLabel>(this, "Label1", QStringLiteral("密码"));
    Edit1 = Platform::makeNamed<QLineEdit>(this, "Edit1");
    Edit1->setEchoMode(QLineEdit::Password);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(label);
    layout->addWidget(Edit1, 1);
    // Keys are seen here before Edit1 gets them, so Escape and Enter work from the box itself.
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return Edit1KeyDown(key); });
}

bool TForm6::Edit1KeyDown(QKeyEvent& key) {
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // An error raised during the check is shown in the error box instead of escaping the key
    // handler.
    Platform::runGuarded([this] {
        if (!CashierPasswordMatches(*m_main.ClientDataSet3, m_main.CurrentOperator(), Edit1->text())) {
            // Said and cleared as at the login: the next try ran on behind the wrong one.
            Platform::informationBox(Rules::kWrongPasswordMessage, Platform::kInfoTitle, this);
            Edit1->clear();
            Edit1->setFocus();
            return;
        }
        // The drawer opens first; the sale window's Edit10 then gets the focus back before the
        // dialog closes.
        m_sale.Button14Click();
        m_sale.Edit10->setFocus();
        accept();
    });
    return true;
}

} // namespace Tolvin
