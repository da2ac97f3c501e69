#pragma once
// What the warehouse, staff and income-type lists leave out of the list window: shading and sorting (their
// rows keep the server's order), and for the two smallest also the search and the column settings.

namespace Kavrel {

class MasterListWindow;

// No row shading; a click on a column title does not sort.
void ShowPlainRows(MasterListWindow& list);
// ShowPlainRows, and neither search box, field selector nor 字段设置.
void ShowPlainList(MasterListWindow& list);

} // namespace Kavrel
