#pragma once
// What a procedure remembers of one session between calls, keyed by the session's connection name:
// the statement that "heji" totals.

#include "svr/procedures/statement.h"

#include <optional>

namespace Sedran {

struct RememberedStatement {
    StatementFilter filter;
    StatementGrouping grouping = StatementGrouping::PerGoods;
};

// A summary replaces what the session remembers; a detail list is remembered only while no summary is.
void rememberStatement(const QString& session, const RememberedStatement& statement, bool summary);
std::optional<RememberedStatement> rememberedStatement(const QString& session);

} // namespace Sedran
