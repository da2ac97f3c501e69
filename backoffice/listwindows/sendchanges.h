#pragma once
// Sending a list's change log: the rows the server refuses stay in the log, and the user reads the
// server's reasons in one box titled "提示信息!". An input box's save reports only its own row.

class QObject;

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// Whether the list (or the window, or a box on it) may store: false for a window its operator may only
// look at, after saying so, before anything is written or asked.
bool MayStore(const QObject& list);

// ApplyUpdates without an error limit; returns the number of refused rows (0: all stored). A list that
// may not store sends nothing and keeps its whole log.
int SendChanges(Platform::ClientDataSet& list);

// Sends the change log for the row just written, the current one (an input box's save): true when the
// server stored it. Its refusal is shown with the server's reason and the row leaves the change log, so
// that the list never shows a row the server does not hold and the next save sends only the corrected
// row. Other waiting changes go along; one the server refuses again stays waiting, as it was, and is not
// reported a second time.
bool SendWrittenRow(Platform::ClientDataSet& list);

} // namespace Kavrel
