#include "till/core/goodsentry.h"

#include "platform/dataset/blanks.h"
#include "platform/remote/fieldvalues.h"

#include <algorithm>

namespace Tolvin {

using namespace Qt::StringLiterals;

EntryKind EntryKindOf(const QString& entry) {
    return Platform::gbkLength(entry) > 6 ? EntryKind::Barcode : EntryKind::Code;
}

namespace {

// The goods column an entry is looked up in, which is also what the cashier is told it was.
QString entryColumn(const QString& entry) {
    return EntryKindOf(entry) == EntryKind::Barcode ? u"条码"_s : u"编号"_s;
}

} // namespace

// A short entry that is no goods code is tried as a barcode: shops print short in-house barcodes, and a
// scan that finds nothing is a sale the cashier does not see go missing.
Platform::BoundQuery CodeLookupQuery(const QString& entry) {
    const QString value = Platform::TrimBlanks(entry);
    if (EntryKindOf(entry) == EntryKind::Barcode)
        return {u"select * from kuchun where 条码 = ?"_s, {value}};
    // The code's rows come first and as the code alone finds them: the goods row ahead of its extra units.
    return {u"select * from kuchun where 编号 = ? union all select * from kuchun where 条码 = ? and not "
            u"exists (select 1 from kuchun where 编号 = ?)"_s,
            {value, value, value}};
}

QString EntryNotFoundMessage(const QString& entry) {
    return u"%1“%2”不存在。"_s.arg(entryColumn(entry), Platform::TrimBlanks(entry));
}

// The text matches by the programs' one search rule: "%" and "_" in it match themselves.
Platform::BoundQuery GoodsSearchQuery(const QString& text) {
    const QString pattern = Platform::ContainsPattern(text);
    return {u"select * from kuchun where %1 or %2 or (%3 and 子路径 is null)"_s.arg(
                Platform::ContainsTest(u"编号"_s), Platform::ContainsTest(u"名称"_s),
                Platform::ContainsTest(u"拼音码"_s)),
            {pattern, pattern, pattern}};
}

int SearchLinePanelWidth(int windowWidth) {
    return (windowWidth * 5 - 1) / 8;
}

GoodsListOpening OpenGoodsList(QSize splitter, int handle, int windowWidth, int linesThroughAmount,
                               int listThroughName) {
    const int lines = std::max(SearchLinePanelWidth(windowWidth), linesThroughAmount);
    if (splitter.width() - handle - lines >= listThroughName)
        return {Qt::Horizontal, lines};
    return {Qt::Vertical, SearchLinePanelWidth(splitter.height())};
}

SearchEnter SearchEnterAction(const QString& text, bool listed) {
    const bool digits =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digits && EntryKindOf(text) == EntryKind::Barcode)
        return SearchEnter::Scan;
    return listed || text.trimmed().isEmpty() ? SearchEnter::TakeListed : SearchEnter::Scan;
}

QString NextUnit(const QStringList& units, const QString& current) {
    for (const QString& unit : units)
        if (Platform::TrimBlanks(unit) != Platform::TrimBlanks(current))
            return Platform::TrimBlanks(unit);
    return QString();
}

} // namespace Tolvin
