#pragma once
// The back-office login check over the operator table, without the dialog.

#include <QString>
#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

enum class LoginOutcome { UnknownName, WrongPassword, LoggedIn };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::UnknownName;
    QString storedName; // the operator's name as stored, after a login
};

// Looks the typed name up (bound as it was typed; the database's comparison decides what matches) and
// checks the password after trimming it. A password still stored in plain text is replaced by its hash
// on its first successful login. Errors of the data path (DataError) reach the caller.
LoginResult CheckLogin(Platform::ClientDataSet& operators, const QString& typedName,
                       const QString& typedPassword);

// The names offered by the login: every operator who is not a till operator, in the server's order.
QStringList BackOfficeOperatorNames(Platform::ClientDataSet& operators);

} // namespace Kavrel
