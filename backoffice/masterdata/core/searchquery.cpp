#include "backoffice/masterdata/core/searchquery.h"

namespace Kavrel {

BoundQuery BuildSearchQuery(const QString& table, const QList<SearchMode>& modes, const QString& modeName,
                            const QString& text, UnknownMode unknown) {
    const auto mode =
        std::find_if(modes.begin(), modes.end(), [&](const SearchMode& m) { return m.name == modeName; });
    if (mode == modes.end()) {
        if (unknown == UnknownMode::LastStatement)
            return {};
        return {QStringLiteral("select * from ") + table, {}};
    }
    BoundQuery query;
    QStringList tests;
    for (const QString& column : mode->columns) {
        tests << ContainsTest(column);
        query.values << ContainsPattern(text);
    }
    QStringList conditions;
    if (!mode->condition.isEmpty())
        conditions << u'(' + mode->condition + u')';
    if (!tests.isEmpty())
        conditions << u'(' + tests.join(QStringLiteral(" or ")) + u')';
    query.sql = QStringLiteral("select * from ") + table;
    if (!conditions.isEmpty())
        query.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    if (!mode->order.isEmpty())
        query.sql += QStringLiteral(" order by ") + mode->order;
    if (mode->limit > 0)
        query.sql += QStringLiteral(" limit %1").arg(mode->limit);
    return query;
}

} // namespace Kavrel
