#pragma once
// The login check over the operator table, shared by the back office's and the till's login dialogs:
// both accept the same passwords.

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

enum class LoginOutcome { UnknownName, WrongPassword, LoggedIn };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::UnknownName;
    QString storedName; // the operator's name as stored, after a login
};

// Looks the typed name up (bound as it was typed; the database's comparison decides what matches) and
// checks the password after trimming it. A password still stored in plain text is replaced by its hash
// on its first successful login. The operator's row stays current in the dataset. Errors of the data
// path (DataError) reach the caller.
LoginResult CheckLogin(Platform::ClientDataSet& operators, const QString& typedName,
                       const QString& typedPassword);

} // namespace Rules
