#pragma once
// How the database compares text: letter case and trailing blanks do not count, a bare date
// "yyyy-MM-dd" stands for that day's midnight "yyyy-MM-dd 00:00:00" (so a bill saved at midnight,
// which stores only the date, lies inside the day's text range), and the rest orders by GBK bytes,
// which puts Chinese names in the order that shops know. SQLite runs it as the collation gbk_ci;
// PostgreSQL gets the same behaviour from the objects that PostgresDialect creates.

#include <QByteArrayView>
#include <QStringView>

namespace Sedran::TextOrder {

inline constexpr char collationName[] = "gbk_ci";

int compare(QStringView a, QStringView b); // < 0, 0, > 0
int compareUtf8(QByteArrayView a, QByteArrayView b);

// Bytes that the text takes in GBK: the width that a column's declared size limits.
int gbkLength(QStringView text);

} // namespace Sedran::TextOrder
