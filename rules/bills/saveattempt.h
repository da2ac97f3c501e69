#pragma once
// Every save carries an identifier of its own, made by the client as the save starts and given again when
// the same bill is saved after a save whose answer was lost was found not stored. Its row in baocun goes in
// with the save's other writes, in its transaction: the row is there exactly when the save was stored, so a
// save whose answer was lost is asked about by its attempt, never by what the bill looks like (an equal
// bill of the same operator in the same second is another attempt).

#include "rules/bills/postingsql.h"

#include <QVariant>
#include <optional>

namespace Rules {

// A new attempt's identifier.
QString newSaveAttempt();

// What a stored attempt recorded: the number it stored, the partner's running number and the balance after
// it (the partner's or the card's); a value the save had none of is null.
struct StoredAttempt {
    QString billNumber;
    QVariant partnerNumber;
    QVariant balance;
};

// The attempt's row among the save's writes; each value plain or the EarlierValue of a read among them.
void recordSaveAttempt(PostingSql& sql, const QString& attempt, const QVariant& billNumber,
                       const QVariant& partnerNumber, const QVariant& balance);

// The attempt as stored, or nothing when it was not stored. Throws DataError when the server cannot be
// asked.
std::optional<StoredAttempt> findSaveAttempt(Platform::AppServer& server, const QString& attempt);

} // namespace Rules
