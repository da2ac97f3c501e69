#pragma once
// The registration that a start mode asks for, with the "HRCHECK: " box when a step fails.

#include "svr/startmode.h"

#include <QString>

#include <optional>

namespace Sedran {

// Returns the exit code when the program ends here (after REGSERVER or UNREGSERVER, or when the user
// ends it after a failed self-registration), nothing when it goes on.
std::optional<int> registerForStart(StartMode mode, const QString& programPath, const QString& registryPath);

} // namespace Sedran
