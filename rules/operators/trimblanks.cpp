/*
 * Trims every code unit from 0 to 32 off both ends; an empty or all-blank text gives an empty
 * string.
 */
#include "rules/operators/trimblanks.h"

namespace Rules {

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace Rules
