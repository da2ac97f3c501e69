#pragma once
// The search of every list window: a mode names the columns that must contain the typed text (any one
// of them), a condition every listed row meets besides, a row limit and an order. The text always
// travels as a bound value, matched by the programs' one rule (ContainsTest, platform/dataset/boundquery.h):
// blanks around the text are dropped, "%", "_" and "\" in it match themselves, and the match ignores the
// case of Latin letters.

#include "platform/dataset/boundquery.h"

#include <QList>
#include <QStringList>

namespace Kavrel {

using Platform::BoundQuery;

struct SearchMode {
    SearchMode(QString name, QStringList columns, int limit = 0, QString order = {}, QString condition = {})
        : name(std::move(name)), columns(std::move(columns)), limit(limit), order(std::move(order)),
          condition(std::move(condition)) {}
    QString name;        // the field selector's item ("编号名称")
    QStringList columns; // any of them containing the text matches; none: every row
    int limit = 0;       // 0: no limit
    QString order;       // "" keeps the database's order; else an ORDER BY list of the window's own
    QString condition;   // fixed SQL of the window every row meets ("fujia is null"); "" none
};

// What a selector text that names no mode lists (the selector accepts typing).
enum class UnknownMode {
    AllRows,       // every row of the table, without a limit
    LastStatement, // an empty statement: the provider runs the one it ran last for the session
};

// The query of a mode over the table.
BoundQuery BuildSearchQuery(const QString& table, const QList<SearchMode>& modes, const QString& modeName,
                            const QString& text, UnknownMode unknown = UnknownMode::AllRows);

// The pieces, for a statement of a window's own: the test "column contains ?" and its bound value, by
// the rule every search of the programs shares.
using Platform::ContainsPattern;
using Platform::ContainsTest;
// The mode of that name among the modes, else null.
const SearchMode* FindSearchMode(const QList<SearchMode>& modes, const QString& name);
// "(one column contains ? or another contains ?)" with the text bound once per column; nothing for no
// columns.
BoundQuery ContainsAnyTest(const QStringList& columns, const QString& text);

} // namespace Kavrel
