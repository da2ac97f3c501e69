#pragma once
// The goods list's statements: eight search modes over kuchun that never list extra-unit rows, the
// category drill-down and a name's goods rows. Texts travel as bound values.

#include "backoffice/masterdata/core/searchquery.h"

#include <optional>

namespace Kavrel {

// The field choices in the order the selector offers them; the first is the initial one. 名称编号 and
// 编号 order by 编号, 名称 by 名称, the others keep the database's order.
const QList<SearchMode>& GoodsSearchModes();

// The members of a category: every row filed under its path, whatever its kind.
BoundQuery CategoryMembersQuery(const QString& childPath);

// The goods rows of a name (not its extra units, not categories).
BoundQuery GoodsRowsNamedQuery(const QString& name);

// The extra-unit rows of a goods item by its name; nullopt: no rows, for a goods item not yet stored.
BoundQuery ExtraUnitsQuery(const std::optional<QString>& name);

} // namespace Kavrel
