#include "rules/bills/countersrow.h"

#include "rules/bills/postingsql.h"

namespace Rules {

void HoldCountersRow(Platform::AppServer& server) {
    // Writing a counter to itself changes nothing and takes the row's write lock: PostgreSQL would let a
    // second reader see the table as it was before the first commits (SQLite's begin queues writers anyway).
    // Sent with the transaction's next request, which then runs holding the row.
    PostingSql(server).send(Providers::kCounters, QStringLiteral("update baobiao set i16 = i16"));
}

} // namespace Rules
