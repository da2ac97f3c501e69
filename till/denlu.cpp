/*
 * Runs the till's login dialog. The name box is filled with the front-desk operators when the
 * dialog shows or the list drops down. 登录, or Enter in the password box, checks the login and may
 * ask for a first password. It then opens the shift, sets the main window's operator, closes with
 * Tag 1, and asks the opening cash when the shift needs it. 退出 closes with Tag 0. Enter in the
 * name box moves on to the password.
 */
#include "till/denlu.h"

#include "forms/dialogform.h"
#include "forms/xiugaimima.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/application.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/placement.h"
#include "rules/operators/logincheck.h"
#include "rules/providers/catalogue.h"
#include "till/core/shiftopening.h"
#include "till/core/tilllookups.h"
#include "till/pos.h"
#include "till/qianxian.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace Tolvin {

TForm15::TForm15(TForm1& mainWindow) : QDialog(&mainWindow), m_main(mainWindow) {
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("用户登录(前台)"));

    ComboBox1 = Platform::makeNamed<Platform::DropDownComboBox>(this, "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Edit1 = Platform::makeNamed<QLineEdit>(this, "Edit1");
    Forms::ShowAsPassword(Edit1);
    const Forms::DialogButtons buttons = Forms::LayOutDialog(
        this, {{QStringLiteral("用户名称"), ComboBox1}, {QStringLiteral("用户密码"), Edit1}},
        QStringLiteral("登录"), QStringLiteral("退出"));
    BitBtn1 = buttons.ok;
    BitBtn2 = buttons.cancel;
    // Shown when there is no cashier to offer: where one is made.
    Label3 = Platform::makeNamed<QLabel>(this, "Label3", kNoCashierHint);
    Label3->setStyleSheet(QStringLiteral("color: navy;"));
    Label3->hide();
    qobject_cast<QBoxLayout*>(layout())->insertWidget(1, Label3);

    ClientDataSet2 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet2");
    ClientDataSet2->SetRemoteServer(m_main.SocketConnection1);
    // OpenShift stores and reads the cashier's shift rows through this dataset.
    ClientDataSet2->ProviderName = Rules::Providers::kJournal;

    connect(ComboBox1, &Platform::DropDownComboBox::DropDown, this, &TForm15::ComboBox1DropDown);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { Platform::runGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &TForm15::BitBtn2Click);
    // The key preview sees Enter before the focused control does, so FormKeyDown decides where it
    // goes.
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TForm15::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Fills the names as the dialog appears, not only when the list is dropped down.
    ComboBox1DropDown();
}

void TForm15::ComboBox1DropDown() {
    // Without a connection, or once a name is typed or chosen, nothing is loaded, so a name
    // already in the box is never replaced.
    if (!m_main.SocketConnection1->Connected() || !ComboBox1->currentText().isEmpty())
        return;
    QStringList names;
    try {
        names = FrontDeskOperatorNames(*m_main.ClientDataSet3);
    } catch (const std::exception&) {
        return; // the cashier types his name instead
    }
    // The list is replaced whole and the text left empty, so no operator is picked for the
    // cashier.
    ComboBox1->clear();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentText(QString());
    // The hint changes only when it disagrees with the list. For example, a hidden hint with no
    // names turns visible, and a shown hint with names is hidden.
    if (Label3->isHidden() == names.isEmpty()) {
        Label3->setVisible(names.isEmpty());
        // The dialog grows or shrinks with the hint and stays centred.
        layout()->activate();
        if (isVisible())
            Platform::CentreOver(*this, parentWidget());
    }
}

void TForm15::BitBtn1Click() {
    // Checks the typed name and password as the till client; the result carries the name as
    // stored, used from here on.
    const Rules::LoginResult result = Rules::CheckLogin(*m_main.ClientDataSet3, Rules::LoginClient::Till,
                                                        ComboBox1->currentText(), Edit1->text());
    switch (result.outcome) {
    case Rules::LoginOutcome::UnknownName:
        Platform::informationBox(QStringLiteral("用户名不存在！请确认。"), Platform::kInfoTitle, this);
        ComboBox1->setFocus();
        return;
    case Rules::LoginOutcome::WrongPassword:
        Platform::informationBox(Rules::kWrongPasswordMessage, Platform::kInfoTitle, this);
        Edit1->clear();
        Edit1->setFocus();
        return;
    case Rules::LoginOutcome::TillOnly: // only the back office keeps an operator out by his kind
        Q_UNREACHABLE();
    case Rules::LoginOutcome::LoggedIn:
        break;
    }
    // A login that must choose a first password goes on only when that dialog succeeds. Cancelling
    // it clears the password and keeps the dialog open.
    if (result.choosePassword && !Forms::ChooseFirstPassword(result.storedName, m_main.SocketConnection1,
                                                             this, QStringLiteral("取消"))) {
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    // The login counts once the shift is open: a shift row the server refused keeps the dialog open.
    const bool askCash =
        AsksOpeningCash(OpenShift(*ClientDataSet2, result.storedName, QDateTime::currentDateTime()));
    // Set only after OpenShift returned, so a throw from it leaves Tag 0 and no current operator.
    Tag = 1;
    m_main.SetCurrentOperator(result.storedName);
    // The login closes before the drawer's amount is asked: on a till without a window manager it stayed
    // behind that box, half covered.
    accept();
    if (askCash) {
        TForm3 openingCash(this);
        Platform::execDialog(openingCash);
    }
}

void TForm15::BitBtn2Click() {
    Tag = 0;
    // Tag 0 tells the main window that nobody logged in, and the program ends.
    reject();
}

bool TForm15::FormKeyDown(QKeyEvent& key) {
    // Only Enter and Return are handled here; every other key goes on to the focused control.
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // A focused button takes Enter first, so Enter on 退出 leaves rather than logging in.
    if (Forms::PressFocusedButton(this, key))
        return true;
    // The editable combo box's focus can sit on its inner line edit, so both are checked.
    if (ComboBox1->hasFocus() || (ComboBox1->lineEdit() && ComboBox1->lineEdit()->hasFocus())) {
        ComboBox1KeyPress();
        return true;
    }
    if (Edit1->hasFocus()) {
        Edit1KeyPress();
        return true;
    }
    return false;
}

void TForm15::ComboBox1KeyPress() {
    Edit1->setFocus();
}

void TForm15::Edit1KeyPress() {
    Platform::runGuarded([this] { BitBtn1Click(); });
}

} // namespace Tolvin
