#pragma once
// A customer's price class (销价类型): stored as the goods price column it selects, shown by name.

#include <QString>

namespace Kavrel {

// "销价1" -> "批发", "销价2" -> "商场", "销价3" -> "分店", "零售价" and "会员价" as they are; anything else
// "".
QString PriceClassName(const QString& stored);
// What the customer box stores for the text of its list: the names back to their columns, any other
// text unchanged.
QString PriceClassStored(const QString& text);

} // namespace Kavrel
