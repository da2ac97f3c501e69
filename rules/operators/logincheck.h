#pragma once
// The login check over the operator table, shared by the back office's and the till's login dialogs:
// both accept the same passwords; the back office keeps the till's cashiers out.

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

// The client an operator logs into.
enum class LoginClient { BackOffice, Till };

// TillOnly: the password was right, but a till cashier (属性 前台操作员) is not let into the back office.
enum class LoginOutcome { UnknownName, WrongPassword, TillOnly, LoggedIn };

// Said for a password that is not the operator's: at both logins and before the till's cash drawer.
inline const QString kWrongPasswordMessage = QStringLiteral("密码输入有误！请确认。");

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::UnknownName;
    QString storedName; // the operator's name as stored, after a login
    // Logged in with the empty password (a new operator's): anyone could log in as him, so he chooses a
    // password before he goes on.
    bool choosePassword = false;
};

// Looks the typed name up after trimming it (bound; the database's comparison decides what matches) and
// checks the password after trimming it too, then whether the operator may use `client`: only a right
// password learns that he may not. An operator logged in with the empty password is to choose one
// (choosePassword). A password still stored in plain text is replaced by its hash on its first successful
// login. The operator's row stays current in the dataset, whose fields (when declared) include 姓名, Pass
// and 属性. Errors of the data path (DataError) reach the caller.
LoginResult CheckLogin(Platform::ClientDataSet& operators, LoginClient client, const QString& typedName,
                       const QString& typedPassword);

} // namespace Rules
