#pragma once
// The libpq connection under a connection of Qt's PostgreSQL driver, for what the driver does not offer.

#include <QSqlDatabase>
#include <libpq-fe.h>
#include <optional>

namespace Sedran {

// Nothing when the connection is not the PostgreSQL driver's; a null pointer when it holds none open.
std::optional<PGconn*> libpqConnection(const QSqlDatabase& db);

} // namespace Sedran
