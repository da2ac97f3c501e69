#pragma once
// sedran-setup --backup: a copy of the shop's database, taken while the programs run, checked before it is
// given its name. Nothing in the database is changed and an existing file is never overwritten.

#include "svr/schema/database.h"

namespace Sedran::Setup {

struct BackupOutcome {
    bool done = false;
    QString message; // where the copy is, or why there is none
};

// SQLite: the database as one consistent file (SQLite's VACUUM INTO), which replaces vkrjxc06.db to restore.
// PostgreSQL: a pg_dump archive in its custom format, restored with pg_restore into an empty database.
// The copy is written beside `file` under a temporary name and renamed only once it has been read back.
BackupOutcome backupDatabase(const DbSettings& settings, const QString& file);

} // namespace Sedran::Setup
