#pragma once
// The pinyin code (拼音码) of names for quick search: the initials of GB 2312 level-1 characters, with
// printable ASCII kept as typed.

#include <QByteArray>
#include <QString>

namespace Kavrel {

// The upper-case pinyin initial of a two-byte GBK code, or 0 when the code lies outside the level-1
// ranges (symbols, full-width letters, level-2 characters, extensions). Anything but two bytes gives 0.
char PinyinInitial(const QByteArray& twoBytes);

// The initials of a name: printable ASCII stays as typed, each two-byte character gives its initial;
// the first character without an initial (or not representable in GBK) ends the code.
QString PinyinCode(const QString& text);

} // namespace Kavrel
