#pragma once
// The one rule of declared text widths (GBK bytes), which the server applies to whatever it writes and
// the clients to a row before they write it, so that both refuse the same texts in the same words.

#include "platform/remote/fieldvalues.h"

namespace Platform {

// The text as the column stores it: without trailing blanks (TrimTrailingBlanks), which a stored value
// never keeps. Throws DataError "字段“…”的内容过长: …" when that is longer than the column's declared
// width.
QString fitDeclaredWidth(const QString& text, const ColumnInfo& column, const QString& fieldName);

// The longest start of the text, in whole characters, that a width of so many GBK bytes holds (0: the
// whole text): for a value the program makes up itself, such as a pinyin code, where a typed one would be
// refused.
QString CutToWidth(const QString& text, int width);

} // namespace Platform
