#include "backoffice/shell/pinyin.h"

#include "platform/dataset/blanks.h"

#include <QStringEncoder>
#include <array>

namespace Kavrel {

namespace {

struct InitialRange {
    char letter;
    quint16 from;
    quint16 to;
};

// Level-1 characters of GB 2312 are ordered by pinyin; no syllable starts with I, U or V.
constexpr std::array<InitialRange, 23> kRanges{{
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9},
    {'E', 0xB6EA, 0xB7A1}, {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6},
    {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB}, {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2},
    {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BD}, {'P', 0xC5BE, 0xC6D9}, {'Q', 0xC6DA, 0xC8BA},
    {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD1B8}, {'Y', 0xD1B9, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
}};

bool isPrintableAscii(char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

} // namespace

char PinyinInitial(const QByteArray& twoBytes) {
    if (twoBytes.size() != 2)
        return 0;
    const quint16 code = quint16(quint8(twoBytes[0]) << 8 | quint8(twoBytes[1]));
    for (const InitialRange& range : kRanges) {
        if (code >= range.from && code <= range.to)
            return range.letter;
    }
    return 0;
}

// Works character by character rather than byte by byte, so that a GBK trail byte in the ASCII range
// can never be mistaken for a typed character.
QString PinyinCode(const QString& text) {
    const QString trimmed = Platform::TrimBlanks(text);
    QString code;
    QStringEncoder toGbk("GBK");
    for (qsizetype i = 0; i < trimmed.size();) {
        const qsizetype length = trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size() ? 2 : 1;
        const QStringView character = QStringView(trimmed).mid(i, length);
        i += length;
        toGbk.resetState();
        const QByteArray bytes = toGbk.encode(character);
        if (toGbk.hasError())
            break;
        if (bytes.size() == 1) {
            if (isPrintableAscii(bytes[0]))
                code += QChar::fromLatin1(bytes[0]);
            continue; // control characters inside a name contribute nothing
        }
        const char initial = PinyinInitial(bytes);
        if (initial == 0)
            break;
        code += QChar::fromLatin1(initial);
    }
    return code;
}

} // namespace Kavrel
