#pragma once
// The counters' row (the one row of baobiao) as the lock of what the tills share. A bill save takes it when
// it draws its number; a client that writes a row only a check-then-insert guards (a tracked price; at the
// till the next parked-sale number, the retail customer, the system card) takes it first inside its
// transaction, so that another client doing the same waits until this one commits or rolls back and then
// reads what it stored.

namespace Platform {
class AppServer;
}

namespace Rules {

// Takes the row for the rest of the server session's open transaction.
void HoldCountersRow(Platform::AppServer& server);

} // namespace Rules
