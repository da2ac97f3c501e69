#pragma once
// Which sessions of the server wait for a lock that another session holds, as the database shows it, so
// that an isolation schedule calls a step waiting because it is held back, never because the machine is
// slow. PostgreSQL names its blocked backends. SQLite's sessions (threads of this process) wait for the
// server's turn to write, or by sleeping in the busy handler between tries, which a file-system layer of
// this process counts.

#include "svr/schema/database.h"

#include <chrono>
#include <memory>

namespace Reliability {

class LockWaits {
public:
    using Clock = std::chrono::steady_clock;

    // For the database the server's sessions use. On SQLite it must come before they open their
    // connections.
    static std::unique_ptr<LockWaits> of(const Sedran::DbSettings& db);
    virtual ~LockWaits() = default;

    // How many sessions wait for a lock now; a wait that may have ended at `since` (a lock released then)
    // is not counted until the session is seen trying again after it.
    virtual int waiting(Clock::time_point since) = 0;
};

} // namespace Reliability
