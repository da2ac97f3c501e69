#pragma once
// The search of a master list: a mode names the columns that must contain the typed text (any one of
// them), an optional row limit and an order. The text always travels as a bound parameter.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Kavrel {

struct SearchMode {
    QString name;        // the field selector's item ("编号名称")
    QStringList columns; // any of them containing the text matches
    int limit = 0;       // 0: no limit
    QString order;       // "" keeps the database's order; else an ORDER BY list of the window's own
};

struct SearchQuery {
    QString sql;
    QVariantList values;
};

// The query of a mode over the table. An unknown mode (the selector accepts typing) lists every row
// without a limit. Blanks around the text are dropped; "%", "_" and "\" in it match themselves, and the
// match ignores the case of Latin letters.
SearchQuery BuildSearchQuery(const QString& table, const QList<SearchMode>& modes, const QString& modeName,
                             const QString& text);

} // namespace Kavrel
