#pragma once
// The back-office login without the dialog: the shared check (rules/operators/logincheck.h), which keeps
// the till's cashiers out, and the names the back office offers, which leave them out.

#include "rules/operators/logincheck.h"

#include <QString>
#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// The names offered by the login: every operator who is not a till operator, in the server's order.
QStringList BackOfficeOperatorNames(Platform::ClientDataSet& operators);

} // namespace Kavrel
