#pragma once
// The card list's search: the typed text as a substring of 卡号, 名称, 电话 or 手机, chosen by the
// search column; any other column text searches 卡号. The text travels bound.

#include "backoffice/masterdata/core/searchquery.h"

namespace Kavrel {

// The search columns in the order the list offers them; the first is the default.
const QList<SearchMode>& CardSearchModes();

BoundQuery CardSearchQuery(const QString& column, const QString& text);

} // namespace Kavrel
