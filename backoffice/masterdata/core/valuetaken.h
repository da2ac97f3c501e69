#pragma once
// The duplicate check of the warehouse and income-type boxes. It compares in code, never through a
// filter text, so a quote in a code is only a character. The list's own rows count as they stand, the
// unsent ones included; the server's rows fetched afresh count unless the list has deleted or changed
// them away. Values are compared trimmed and without regard to case, as the database compares them.

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// True when the value is taken by another row. editing: the list's current row is the one being edited
// and does not count against itself. Throws DataError when the server cannot answer.
bool ValueTaken(Platform::ClientDataSet& list, const QString& field, const QString& value, bool editing);

} // namespace Kavrel
