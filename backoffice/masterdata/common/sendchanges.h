#pragma once
// Sending a list's change log: the rows the server refuses stay in the log, and the user reads the
// server's reasons in one box titled "提示信息!".

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// ApplyUpdates without an error limit; returns the number of refused rows (0: all stored).
int SendChanges(Platform::ClientDataSet& list);

} // namespace Kavrel
