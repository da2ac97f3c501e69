/*
 * Builds the back-office login dialog: an editable name box filled from the operator list, a
 * password box, and two client data sets on the shared connection, one for the offered names and
 * one given to Rules::CheckLogin for the typed name. When the dialog is shown it loads the names,
 * but only while the name box is empty and the connection is up, and then gives the focus to
 * whichever box still needs filling. 登录, or Enter in the password box, runs the check. A login
 * sets Tag to 1 and keeps the name as stored before accepting. Any exception on the data path
 * shows its text, sets Tag to 0 and rejects.
 */
#include "backoffice/shell/denlu.h"

#include "backoffice/shell/operatorlogin.h"
#include "forms/dialogform.h"
#include "forms/xiugaimima.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace Kavrel {

TForm15::TForm15(Platform::TSocketConnection* connection, QWidget* parent)
    : QDialog(parent), m_connection(connection) {
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("用户登录(后台)"));

    ComboBox1 = Platform::makeNamed<Platform::DropDownComboBox>(this, "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItem(QStringLiteral("超级用户"));
    // Leaves the name box empty, so the first ComboBox1DropDown from showEvent passes its early
    // return and loads the list.
    ComboBox1->setCurrentText(QString());
    Edit1 = Platform::makeNamed<QLineEdit>(this, "Edit1");
    Forms::ShowAsPassword(Edit1);
    const Forms::DialogButtons buttons = Forms::LayOutDialog(
        this, {{QStringLiteral("用户名称"), ComboBox1}, {QStringLiteral("用户密码"), Edit1}},
        QStringLiteral("登录"), QStringLiteral("退出"));
    BitBtn1 = buttons.ok;
    BitBtn2 = buttons.cancel;

    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    ClientDataSet1->SetRemoteServer(connection);
    ClientDataSet1->ProviderName = Rules::Providers::kOperators;
    // The fields of the operator row that ClientDataSet1 carries into CheckLogin.
    ClientDataSet1->AddField(QStringLiteral("编号"), Platform::FieldType::Text, 20);
    ClientDataSet1->AddField(QStringLiteral("姓名"), Platform::FieldType::Text, 30);
    ClientDataSet1->AddField(QStringLiteral("Pass"), Platform::FieldType::Text, 128);
    ClientDataSet1->AddField(QStringLiteral("Power"), Platform::FieldType::Text, 20);
    ClientDataSet1->AddField(QStringLiteral("属性"), Platform::FieldType::Text, 20);
    ClientDataSet2 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet2");
    ClientDataSet2->SetRemoteServer(connection);
    ClientDataSet2->ProviderName = Rules::Providers::kOperators;

    connect(ComboBox1, &Platform::DropDownComboBox::DropDown, this, &TForm15::ComboBox1DropDown);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm15::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// With the name filled in, the password box has the focus: what the person types at once is the
// password, never shown in the name box.
void TForm15::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A successful load puts 管理员 in the name box, so the test below then sends the focus to the
    // password.
    ComboBox1DropDown();
    if (ComboBox1->currentText().isEmpty())
        ComboBox1->setFocus();
    else
        Edit1->setFocus();
}

void TForm15::runOrEnd(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        Platform::errorBox(QString::fromUtf8(error.what()), this);
        // Tag 0 makes TForm1::FormCreate, which tests for 1, return false and end the program.
        Tag = 0;
        reject();
    }
}

void TForm15::ComboBox1DropDown() {
    // Once a name is present, later drop-downs do nothing, so a name the operator typed is never
    // overwritten by a reload.
    if (!m_connection || !m_connection->Connected() || !ComboBox1->currentText().isEmpty())
        return;
    runOrEnd([this] {
        const QStringList names = BackOfficeOperatorNames(*ClientDataSet2);
        ComboBox1->clear();
        ComboBox1->addItems(names);
        // The name is set as text even if it is not among the loaded names; NoInsert keeps the
        // list unchanged.
        ComboBox1->setCurrentText(QStringLiteral("管理员"));
    });
}

void TForm15::BitBtn1Click() {
    runOrEnd([this] {
        const Rules::LoginResult result = Rules::CheckLogin(*ClientDataSet1, Rules::LoginClient::BackOffice,
                                                            ComboBox1->currentText(), Edit1->text());
        switch (result.outcome) {
        case Rules::LoginOutcome::UnknownName:
            Platform::informationBox(QStringLiteral("用户名不存在！请确认。"), Platform::kInfoTitle, this);
            ComboBox1->setFocus();
            break;
        case Rules::LoginOutcome::WrongPassword:
            refusePassword(Rules::kWrongPasswordMessage);
            break;
        case Rules::LoginOutcome::TillOnly:
            refusePassword(QStringLiteral("前台操作员不能登录后台！请在前台登录。"));
            break;
        case Rules::LoginOutcome::LoggedIn:
            // The operator must choose a first password here; if they decline, the dialog stays
            // open with the password cleared.
            if (result.choosePassword && !Forms::ChooseFirstPassword(result.storedName, m_connection, this)) {
                Edit1->clear();
                Edit1->setFocus();
                break;
            }
            // Tag is set before accept, so the caller reads 1 once execDialog returns.
            Tag = 1;
            // The stored spelling of the name, not the typed text, is what FormCreate puts in the
            // status bar.
            m_loggedInName = result.storedName;
            accept();
            break;
        }
    });
}

// Says why the password was not taken and clears it for the next try.
void TForm15::refusePassword(const QString& message) {
    Platform::informationBox(message, Platform::kInfoTitle, this);
    Edit1->clear();
    Edit1->setFocus();
}

// Enter in the name box moves on to the password; Enter in the password box logs in; Enter on a
// button presses it.
bool TForm15::FormKeyDown(QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // A focused button takes Enter first, so Enter on 退出 leaves rather than logging in.
    if (Forms::PressFocusedButton(this, key))
        return true;
    // In the editable combo the focus may sit in its inner line edit, so both are tested.
    if (ComboBox1->hasFocus() || (ComboBox1->lineEdit() && ComboBox1->lineEdit()->hasFocus())) {
        Edit1->setFocus();
        return true;
    }
    if (Edit1->hasFocus()) {
        BitBtn1Click();
        return true;
    }
    return false;
}

} // namespace Kavrel
