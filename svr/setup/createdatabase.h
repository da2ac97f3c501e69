#pragma once
// Creating the database that the settings name, with its schema and seed rows. An existing database
// (an SQLite file that exists, a PostgreSQL database that has tables) is refused and left untouched.

#include "svr/schema/database.h"

namespace Sedran::Setup {

// Throws Platform::DataError with a message for the person running the installation.
void createDatabase(const DbSettings& settings, const QString& adminPassword);

} // namespace Sedran::Setup
