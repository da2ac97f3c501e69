#pragma once
// Unit Xiugaimima: the change-own-password dialog "修改密码" of the operator who is logged in. The back
// office opens it from its menu and navigation window, the till from its main window. Both logins open it
// as "设置密码" for an operator who logged in with the empty password, who chooses one there.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Forms {

// Change: the old password, then the new one twice. First: the operator has none yet (he logged in with
// the empty password); he gives a new one, not empty, twice.
enum class PasswordChoice { Change, First };

inline const QString kFirstPasswordTitle = QStringLiteral("设置密码");
inline const QString kFirstPasswordHint = QStringLiteral("您还没有密码，请先设置密码再登录。");
inline const QString kEmptyNewPasswordMessage = QStringLiteral("首次登录请设置密码，新密码不能为空。");
inline const QString kUnconfirmedPasswordMessage = QStringLiteral("两次输入的新密码不一致，请重输。");

class TForm19 : public QDialog {
    Q_OBJECT
public:
    // operatorName: the logged-in operator (status panel 1 of the owning main window). The back office's
    // second button reads "退出", the till's "取消".
    TForm19(const QString& operatorName, Platform::AppServer* server, QWidget* parent = nullptr,
            const QString& closeCaption = QStringLiteral("退出"),
            PasswordChoice choice = PasswordChoice::Change);

    QLineEdit* Edit1;                        // the operator's name, read-only
    QLineEdit* Edit2;                        // old password (hidden for a first password)
    QLineEdit* Edit3;                        // new password
    QLineEdit* Edit4;                        // new password again
    QPushButton* BitBtn1;                    // 确定
    QPushButton* BitBtn2;                    // 退出 / 取消
    Platform::ClientDataSet* ClientDataSet1; // the operator's row of chaozhuoyuan

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    void FormCreate(const QString& operatorName);
    // Refuses an empty or unconfirmed first password with its message; true when it may be stored.
    bool FirstPasswordAccepted();

    PasswordChoice m_choice;
};

// Runs the dialog as "设置密码" for an operator who logged in with the empty password; true once he has
// stored one. closeCaption as TForm19's.
bool ChooseFirstPassword(const QString& operatorName, Platform::AppServer* server, QWidget* parent,
                         const QString& closeCaption = QStringLiteral("退出"));

} // namespace Forms
