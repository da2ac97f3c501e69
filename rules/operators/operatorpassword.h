#pragma once
// The password rules of the operator table chaozhuoyuan, shared by the back office's login and password
// dialogs and the till. Passwords are kept as salted hashes (platform/security); a row from an older
// database may still hold the plain text, which is accepted once and then replaced by its hash.

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

// Whether the typed password (already trimmed by the caller) is the one stored; a null or empty stored
// value is the empty password. *needsRehash tells that the stored form should be replaced.
bool OperatorPasswordMatches(const QString& typed, const QString& stored, bool* needsRehash = nullptr);

// A change of one's own password is accepted when the old password matches the stored one and the new
// one equals its confirmation.
bool PasswordChangeAccepted(const QString& stored, const QString& oldPassword, const QString& newPassword,
                            const QString& confirmation);

// Stores the password's hash in Pass of the dataset's current row and applies it at once. Returns the
// server's message when the row was refused (the change is then undone), empty when it is stored.
// Errors of the data path (DataError) reach the caller.
QString StoreOperatorPassword(Platform::ClientDataSet& operators, const QString& password);

} // namespace Rules
