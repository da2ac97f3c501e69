/*
 * Builds a search over a table from a named mode. It makes one case-insensitive LIKE per column,
 * joins them with "or" and binds the same escaped pattern to each, then adds the mode's order and
 * limit.
 */
#include "backoffice/masterdata/common/searchquery.h"

namespace Kavrel {

namespace {

// Backslash, % and _ get a backslash before them, matching escape '\' in the statement. For
// example, 5%_off becomes %5\%\_off%.
QString likePattern(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

} // namespace

SearchQuery BuildSearchQuery(const QString& table, const QList<SearchMode>& modes, const QString& modeName,
                             const QString& text) {
    SearchQuery query;
    query.sql = QStringLiteral("select * from ") + table;
    const auto mode =
        std::find_if(modes.begin(), modes.end(), [&](const SearchMode& m) { return m.name == modeName; });
    // An unknown mode returns the bare select with no values.
    if (mode == modes.end())
        return query;
    const QString pattern = likePattern(text.trimmed());
    QStringList conditions;
    for (const QString& column : mode->columns) {
        conditions << QStringLiteral("(lower(%1) like lower(?) escape '\\')").arg(column);
        // Each condition gets one value, in the same order as its '?'.
        query.values << pattern;
    }
    // A mode with no columns adds no where clause, so every row is listed.
    if (!conditions.isEmpty())
        query.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" or "));
    if (!mode->order.isEmpty())
        query.sql += QStringLiteral(" order by ") + mode->order;
    // Only a positive limit is appended, so 0 or a negative value lists every row.
    if (mode->limit > 0)
        query.sql += QStringLiteral(" limit %1").arg(mode->limit);
    return query;
}

} // namespace Kavrel
