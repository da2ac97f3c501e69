#pragma once
// How goods come into a sale: a typed or scanned entry is a goods code up to 6 bytes (a Chinese character
// counting two, blanks included) and a barcode beyond; the search lists the goods whose code, name or
// pinyin code holds the text, and where its list opens; the Insert key switches a line to the first other
// unit of its goods.

#include "platform/dataset/boundquery.h"

#include <QSize>
#include <QStringList>

namespace Tolvin {

enum class EntryKind { Code, Barcode };

// By the length of the entry as typed, blanks included.
EntryKind EntryKindOf(const QString& entry);

// The goods rows of a code (编号) or barcode (条码) equal to the entry without its blanks; an entry of a
// code's length that is no code is looked up as a barcode.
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

// Where the goods list opens out of its strip, in the splitter it shares with the lines.
struct GoodsListOpening {
    Qt::Orientation orientation; // Qt::Horizontal: beside the lines; Qt::Vertical: under them
    int lines;                   // the line panel's width beside the list, or its height above it
};

// Beside the lines, which keep SearchLinePanelWidth of the window and never less than the width showing
// their columns through 金额, so that the cashier still sees what the customer owes; where the list would be
// left less than the width showing the goods' names, under the lines at their full width, which keep five
// eighths of the height.
GoodsListOpening OpenGoodsList(QSize splitter, int handle, int windowWidth, int linesThroughAmount,
                               int listThroughName);

// What Enter in the search box does with its text.
enum class SearchEnter {
    TakeListed, // the goods list's current row into the sale
    Scan,       // looked up as the code box looks it up: rung up, or refused in the hint line
};

// The focus stands in the search box after a line's quantity, and the next barcode is scanned there: an
// entry of digits beyond a code's length is a scan whatever the search listed (a name or code holding
// those digits), and so is any entry the search found nothing for. An empty box, or a code, name or
// pinyin that listed goods, takes the listed goods.
SearchEnter SearchEnterAction(const QString& text, bool listed);

// The unit the Insert key switches to: the first of the goods' units, in the order given, that differs
// from the line's; empty when there is none.
QString NextUnit(const QStringList& units, const QString& current);

} // namespace Tolvin
