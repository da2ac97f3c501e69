#pragma once
// sedran-setup --backup: a copy of the shop's database, taken while the programs run, checked before it is
// given its name, and its goods pictures beside it. Nothing in the database is changed and an existing file
// is never overwritten. Both copies are readable by their user alone: the database holds the operators'
// password hashes.

#include "svr/schema/database.h"

namespace Sedran::Setup {

struct BackupOutcome {
    bool done = false;
    QString message; // where the copy is, or why there is none
};

// SQLite: the database as one consistent file (SQLite's VACUUM INTO), which replaces vkrjxc06.db to restore.
// PostgreSQL: a pg_dump archive in its custom format, restored with pg_restore into an empty database.
// The pictures under pictureRoot go to the folder `file`.pictures (restored by copying it back as the picture
// folder). Both are written beside `file` under temporary names and renamed only once the database's copy
// has been read back and the pictures are copied; `file` gets its name last.
BackupOutcome backupDatabase(const DbSettings& settings, const QString& pictureRoot, const QString& file);

} // namespace Sedran::Setup
