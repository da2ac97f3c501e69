/*
 * Wraps the platform's password hashing for the operator table: matching a typed password,
 * accepting a change of one's own password, and storing a new hash at once.
 */
#include "rules/operators/operatorpassword.h"

#include "platform/dataset/clientdataset.h"
#include "platform/security/passwordhash.h"

namespace Rules {

bool OperatorPasswordMatches(const QString& typed, const QString& stored, bool* needsRehash) {
    return Platform::verifyPassword(typed, stored, needsRehash);
}

bool PasswordChangeAccepted(const QString& stored, const QString& oldPassword, const QString& newPassword,
                            const QString& confirmation) {
    // Both checks run, so that the time taken does not tell which one failed.
    const bool oldMatches = OperatorPasswordMatches(oldPassword, stored);
    const bool newConfirmed = newPassword == confirmation;
    return oldMatches && newConfirmed;
}

QString StoreOperatorPassword(Platform::ClientDataSet& operators, const QString& password) {
    operators.Edit();
    operators.FieldByName(QStringLiteral("Pass"))->SetAsString(Platform::hashPassword(password));
    operators.Post();
    // A non-zero result means the row was refused. The first listed error is worded by
    // RefusalForUser, or a fixed message is used when none is listed, and CancelUpdates then drops
    // the new hash from the dataset.
    if (operators.ApplyUpdates(-1) == 0)
        return QString();
    const QString message = operators.UpdateErrors().isEmpty()
                                ? QStringLiteral("密码未能保存")
                                : Platform::RefusalForUser(operators.UpdateErrors().constFirst().message);
    operators.CancelUpdates();
    return message;
}

} // namespace Rules
