/*
 * Trims text by one blank rule: each trim walks inward from an end while the character is blank,
 * so an empty or all-blank text becomes empty.
 */
#include "platform/dataset/blanks.h"

namespace Platform {

bool IsBlank(QChar c) {
    // Code points up to the ASCII space cover the space and every control character; isSpace adds
    // the wider spaces, U+3000 among them.
    return c.unicode() <= u' ' || c.isSpace();
}

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text.at(begin)))
        ++begin;
    while (end > begin && IsBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString TrimTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && IsBlank(text.at(end - 1)))
        --end;
    return text.left(end);
}

} // namespace Platform
