#pragma once
// The command line of sedran-setup, read into one value.

#include "svr/schema/database.h"

#include <QString>
#include <QStringList>

namespace Sedran::Setup {

struct Options {
    bool help = false;   // --help: print the usage, do nothing else
    bool check = false;  // --check INI: only tell whether the database that the file names is ready
    QString backupFile;  // --backup INI --to FILE: copy the database that the file names into FILE
    QString pictureRoot; // with --backup: the file's [pictures] root, copied beside FILE
    DbSettings database;
    QString sqliteFolder;  // for --sqlite
    QString adminPassword; // from KV_ADMIN_PASSWORD or --admin-password; empty: ask or make one
    QString error;         // set when the command line cannot be used
};

// KV_PG_HOST, KV_PG_PORT, KV_PG_USER, KV_PG_PASSWORD and KV_ADMIN_PASSWORD fill what the options leave open;
// with --check and --backup the database is the one that the file's [database] names.
Options parseOptions(const QStringList& arguments);
QString usage();

} // namespace Sedran::Setup
