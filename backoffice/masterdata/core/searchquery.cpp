/*
 * Builds a list window's search statement from a named mode: the mode's columns become an OR of
 * contains-tests, with the text bound once per column, joined by AND to the mode's fixed
 * condition, then ordered and limited.
 */
#include "backoffice/masterdata/core/searchquery.h"

namespace Kavrel {

BoundQuery BuildSearchQuery(const QString& table, const QList<SearchMode>& modes, const QString& modeName,
                            const QString& text, UnknownMode unknown) {
    const SearchMode* mode = FindSearchMode(modes, modeName);
    if (!mode) {
        // An unknown mode name yields either an empty statement or an unrestricted select of the
        // whole table, as the caller chooses.
        if (unknown == UnknownMode::LastStatement)
            return {};
        return {QStringLiteral("select * from ") + table, {}};
    }
    // With no columns the test is empty, so only the condition filters; with neither, the where
    // clause is left out entirely.
    BoundQuery query = ContainsAnyTest(mode->columns, text);
    QStringList conditions;
    if (!mode->condition.isEmpty())
        conditions << u'(' + mode->condition + u')';
    if (!query.sql.isEmpty())
        conditions << query.sql;
    query.sql = QStringLiteral("select * from ") + table;
    if (!conditions.isEmpty())
        query.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    if (!mode->order.isEmpty())
        query.sql += QStringLiteral(" order by ") + mode->order;
    if (mode->limit > 0)
        query.sql += QStringLiteral(" limit %1").arg(mode->limit);
    return query;
}

const SearchMode* FindSearchMode(const QList<SearchMode>& modes, const QString& name) {
    const auto mode =
        std::find_if(modes.begin(), modes.end(), [&](const SearchMode& m) { return m.name == name; });
    return mode == modes.end() ? nullptr : &*mode;
}

BoundQuery ContainsAnyTest(const QStringList& columns, const QString& text) {
    BoundQuery test;
    QStringList tests;
    for (const QString& column : columns) {
        tests << ContainsTest(column);
        test.values << ContainsPattern(text);
    }
    if (!tests.isEmpty())
        test.sql = u'(' + tests.join(QStringLiteral(" or ")) + u')';
    return test;
}

} // namespace Kavrel
