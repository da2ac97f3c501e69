#include "svr/schema/textorder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>

#include <cstring>

namespace Sedran::TextOrder {

namespace {

QByteArrayView withoutTrailingBlanks(QByteArrayView text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.first(n);
}

bool isBareDate(QByteArrayView t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return false;
    return true;
}

bool isAscii(QByteArrayView t) {
    for (char c : t)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

int compareBytes(QByteArrayView a, QByteArrayView b) {
    const qsizetype n = std::min(a.size(), b.size());
    if (const int r = std::memcmp(a.data(), b.data(), size_t(n)); r != 0)
        return sign(r);
    return sign(int(a.size() > b.size()) - int(a.size() < b.size()));
}

int compareAsciiNoCase(QByteArrayView a, QByteArrayView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = QChar::toLower(uchar(a[i]));
        const int cb = QChar::toLower(uchar(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return sign(int(a.size() > b.size()) - int(a.size() < b.size()));
}

// GBK bytes of the case-folded text; a character that GBK lacks sorts after all of GBK by its code point.
// The key of a text is the keys of its characters one after the other.
QByteArray sortKey(const QString& text) {
    const QString folded = text.toCaseFolded();
    // Opening a converter costs far more than a comparison: each thread keeps one.
    thread_local QStringEncoder gbk("GBK");
    gbk.resetState();
    QByteArray key = gbk.encode(folded);
    if (!gbk.hasError())
        return key;
    key.clear();
    for (const char32_t c : folded.toUcs4()) {
        QStringEncoder one("GBK");
        const QString s = QString::fromUcs4(&c, 1);
        const QByteArray bytes = one.encode(s);
        if (one.hasError()) {
            key += "\xff\xff";
            for (int shift = 24; shift >= 0; shift -= 8)
                key += char((c >> shift) & 0xff);
        } else {
            key += bytes;
        }
    }
    return key;
}

} // namespace

int compareUtf8(QByteArrayView a, QByteArrayView b) {
    a = withoutTrailingBlanks(a);
    b = withoutTrailingBlanks(b);
    QByteArray aFull, bFull;
    if (isBareDate(a)) {
        aFull = a.toByteArray() + " 00:00:00";
        a = aFull;
    }
    if (isBareDate(b)) {
        bFull = b.toByteArray() + " 00:00:00";
        b = bFull;
    }
    // Equal bytes are equal texts, and a common start of whole characters orders nothing: an index
    // lookup then compares only what differs.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same < n && a[same] == b[same])
        ++same;
    if (same == a.size() && same == b.size())
        return 0;
    if (same < n)
        while (same > 0 && (uchar(a[same]) & 0xc0) == 0x80)
            --same;
    a = a.sliced(same);
    b = b.sliced(same);
    if (isAscii(a) && isAscii(b))
        return compareAsciiNoCase(a, b);
    return compareBytes(sortKey(QString::fromUtf8(a)), sortKey(QString::fromUtf8(b)));
}

int compare(QStringView a, QStringView b) {
    return compareUtf8(a.toUtf8(), b.toUtf8());
}

int gbkLength(QStringView text) {
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(text);
    return int(bytes.size());
}

} // namespace Sedran::TextOrder
