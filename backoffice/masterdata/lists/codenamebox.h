#pragma once
// The box of a small list with a code and a name (warehouses, income and expense types): both unique
// among the list's own rows and the server's, both required; the messages name the field.

#include "backoffice/listwindows/recordinputbox.h"

namespace Kavrel {

// The inputs: the code, the name, then the others, each labelled with its field; no shop name is written.
RecordBoxConfig CodeNameBoxConfig(const QString& caption, const QString& code, const QString& name,
                                  const QStringList& others);

} // namespace Kavrel
