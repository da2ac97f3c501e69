#pragma once
// Applies a change packet to one table, row by row, inside the caller's transaction. A modified or
// deleted row is found by its original values and exactly one stored row changes; a row that cannot be
// found fails with "Record not found or changed by another user"; any other failing row fails with the
// database's message. Each row runs under its own savepoint, so a failing row leaves no trace; with
// maxErrors 0 the first failure aborts, and the caller rolls the packet back: there new rows that follow
// each other setting the same columns are written by one statement.

#include "platform/remote/fieldvalues.h"
#include "svr/execution/statementcache.h"

#include <QSqlDatabase>
#include <functional>

namespace Sedran {

class QueryDialect;

struct ApplyOutcome {
    QList<Platform::ApplyFailure> failed;
    bool aborted = false;  // more failures than the limit allowed: the caller rolls the packet back
    bool conflict = false; // a row held by another save: the packet is undone whole, as the message says
};

// Takes a write whose outcome may come later, when the caller runs it (true), or leaves it to run now.
using HoldWrite = std::function<bool(const QString& sql, const QVariantList& binds)>;

// `table` must name a table of the database (the caller checks it); packet fields that are no column
// of it (calculated or joined fields) are left out. maxErrors -1: no limit. A session passes its statement
// cache, so that the next packet of the same shape is not prepared again. With `hold`, a packet whose
// first failure aborts it offers it its new rows' statements: a failure among those is the caller's to
// report, for the whole packet.
ApplyOutcome applyChanges(QSqlDatabase& db, const QueryDialect& dialect, const QString& table, int maxErrors,
                          const QList<Platform::FieldDef>& fields, const QList<Platform::Change>& changes,
                          const Platform::ColumnLookup& lookup, StatementCache* statements = nullptr,
                          const HoldWrite& hold = {});

} // namespace Sedran
