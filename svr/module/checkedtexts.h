#pragma once
// The client texts a session has checked, kept by their text: a save sends the same dozen statements every
// time, and reading one, checking what it may do and finding the texts it writes took some twenty
// microseconds each, inside the turn to write. Only texts that passed are kept; a connection made anew
// starts without them.

#include "svr/execution/sqltext.h"
#include "svr/execution/widthcheck.h"

#include <QHash>
#include <QSqlDatabase>
#include <optional>

namespace Sedran {

class SqlDialect;

class CheckedTexts {
public:
    struct Write {
        Sedran::SqlText sql;
        std::optional<Sedran::CheckedWrite> widths; // the texts it writes, when it writes declared widths
    };

    explicit CheckedTexts(const SqlDialect& dialect) : m_dialect(dialect) {}

    // A query a fetch may run, in the order its table is written where the query sets none; throws
    // DataError when it is refused.
    Sedran::SqlText fetch(const QString& text);
    // A statement an execute may run, with its width check; throws DataError when it is refused.
    Write execute(const QString& text, const QSqlDatabase& db);
    void clear() {
        m_fetches.clear();
        m_writes.clear();
    }

private:
    const SqlDialect& m_dialect;
    QHash<QString, Sedran::SqlText> m_fetches;
    QHash<QString, Write> m_writes;
};

} // namespace Sedran
