#pragma once
// A connection of sedran-setup's own for one piece of work, removed afterwards whatever happens.

#include "svr/schema/database.h"

#include <functional>

namespace Sedran::Setup {

// Runs fn on the connection. Returns the driver's words when the connection cannot be opened (fn does
// not run then), else nothing; what fn throws passes through.
QString withConnection(const DbSettings& settings, const std::function<void(QSqlDatabase&)>& fn);

} // namespace Sedran::Setup
