#pragma once
// SQLite's log copied into the database by a thread of the server's own. SQLite copies it in the commit
// that filled it, and that session's client waited through the copy (milliseconds of writing and flushing
// every thirty-odd saves); a session holding the turn to write made every other saving session wait too.
// The copy needs no write lock, so the commit only asks for it and answers at once.

#include <QByteArray>

namespace Sedran {

// Asks for the log of the database file to be copied into it on the checkpoint thread and returns at once
// (a file asked for again before its copy ran is copied once); false when there is no such thread (the
// process ends, or it could not start one): the caller copies it itself.
bool checkpointSoon(const QByteArray& databaseFile);

// Waits until every copy asked for has run; false when some still had not after `ms`.
bool checkpointsDone(int ms);

} // namespace Sedran
