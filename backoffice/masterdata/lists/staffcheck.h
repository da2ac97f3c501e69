#pragma once
// The staff box's checks before a row is written, in the box's order: the name already taken (asked of
// the server with the name as a bound value), then an empty code, then an empty name.

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

struct StaffCheck {
    QString message; // empty: the row may be written
    QString field;   // the input to focus
};

// copy: the list's second dataset, reopened here on the staff of that name. editing: the box edits the
// row whose name is currentName, which may keep its own name. Throws DataError when the server fails.
StaffCheck CheckStaffEntry(Platform::ClientDataSet& copy, const QString& code, const QString& name,
                           bool editing, const QString& currentName);

} // namespace Kavrel
