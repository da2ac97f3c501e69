#pragma once
// How goods come into a sale: a typed or scanned entry is a goods code up to 6 bytes (a Chinese character
// counting two, blanks included) and a barcode beyond; the search lists the goods whose code, name or
// pinyin code holds the text; the Insert key switches a line to the first other unit of its goods.

#include "platform/dataset/boundquery.h"

#include <QStringList>

namespace Tolvin {

enum class EntryKind { Code, Barcode };

// By the length of the entry as typed, blanks included.
EntryKind EntryKindOf(const QString& entry);

// The goods rows of a code (编号) or barcode (条码) equal to the entry without its blanks.
Platform::BoundQuery CodeLookupQuery(const QString& entry);

// What a lookup that found nothing says, naming the entry without its blanks: "编号“1234”不存在。" or
// "条码“6900000009999”不存在。".
QString EntryNotFoundMessage(const QString& entry);

// The goods whose 编号 or 名称 contains the text (blanks around it dropped), and the goods rows (not the
// categories) whose 拼音码 contains it; "%" and "_" in the text match as in LIKE. An empty text lists every
// row with a code or a name.
Platform::BoundQuery GoodsSearchQuery(const QString& text);

// The line panel's width when the first search opens the goods list: the largest whole number below five
// eighths of the window's width (1032 gives 644, 1030 gives 643).
int SearchLinePanelWidth(int windowWidth);

// The unit the Insert key switches to: the first of the goods' units, in the order given, that differs
// from the line's; empty when there is none.
QString NextUnit(const QStringList& units, const QString& current);

} // namespace Tolvin
