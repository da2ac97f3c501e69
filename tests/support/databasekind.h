#pragma once
// The database kind as a test's data column ("kind", see addDatabaseRows), declared once for all the tests
// of a folder that use it.

#include "svr/schema/database.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Sedran::DbSettings::Kind)
