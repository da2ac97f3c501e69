#pragma once
// The three kinds of row that share table kuchun: goods, categories (子路径 set) and extra units of a
// goods item (fujia true, same 名称). Lists show goods and categories; extra units live in the goods
// box's unit grid.

#include <QString>
#include <QVariant>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

enum class GoodsRowKind { Goods, Category, ExtraUnit };

GoodsRowKind GoodsRowKindOf(const QVariant& fujia, const QString& childPath);
// The kind of a goods list's current row.
GoodsRowKind CurrentRowKind(const Platform::ClientDataSet& goods);

// Only a goods row that another goods row shares its name with can become that goods item's extra unit
// (F2 in the goods list); the namesakes are asked of the server. Throws DataError when it cannot answer.
bool MayBecomeExtraUnit(const Platform::ClientDataSet& goods);

// The colour category rows are painted in (blue 156, green 199, red 226).
inline constexpr int kCategoryRowColor = 10274786;

} // namespace Kavrel
