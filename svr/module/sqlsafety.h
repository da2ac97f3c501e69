#pragma once
// What SQL a client may send through a provider. Clients write their own query texts, so the server
// accepts one statement at a time, reads and writes rows only (no schema change, no ATTACH, PRAGMA,
// VACUUM or transaction control, no server administration functions), and opens only queries that
// return rows. Values always travel as bound parameters.

#include "svr/execution/sqltext.h"

namespace Sedran {

enum class SqlUse { Fetch, Execute };

// Throws Platform::DataError with a message for the user when the text is refused.
void checkClientSql(const Sedran::SqlText& sql, SqlUse use);

} // namespace Sedran
