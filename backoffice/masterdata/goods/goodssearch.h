#pragma once
// The goods list's search: eight field choices, each testing its columns for the typed text and never
// listing extra-unit rows, and the category drill-down. The text travels as a bound value.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Kavrel {

struct GoodsQuery {
    QString sql;
    QVariantList values;
};

// The field choices in the order the selector offers them; the first is the initial one.
const QStringList& GoodsSearchModes();

// The statement of a field choice. Blanks around the text are dropped; "%" and "_" keep their pattern
// meaning. 名称编号 and 编号 order by 编号, 名称 by 名称, the others keep the database's order. An unknown
// choice (the selector is editable) gives an empty statement: the list runs its previous one again.
GoodsQuery GoodsSearchQuery(const QString& mode, const QString& text);

// The members of a category: every row filed under its path, whatever its kind.
GoodsQuery CategoryMembersQuery(const QString& childPath);

} // namespace Kavrel

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// The goods rows of a name (not its extra units, not categories).
GoodsQuery GoodsRowsNamedQuery(const QString& name);

// Closes the list, gives it the statement and its values, and opens it again.
void RunGoodsQuery(Platform::ClientDataSet& list, const GoodsQuery& query);

} // namespace Kavrel
