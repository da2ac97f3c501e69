/*
 * Checks a value against its column's declared width in GBK bytes and refuses text that is too
 * long. It also cuts text that the program makes up itself to fit such a width.
 */
#include "platform/remote/declaredwidth.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/dataerror.h"

namespace Platform {

QString fitDeclaredWidth(const QString& text, const ColumnInfo& column, const QString& fieldName) {
    // Only text columns have a width; values of other types pass through unchanged, trailing
    // blanks included.
    if (column.type != FieldType::Text)
        return text;
    const QString stored = TrimTrailingBlanks(text);
    // A size of 0 means no declared width. The message counts two bytes to a Chinese character: a
    // width of 10 reads as 5.
    if (column.size > 0 && gbkLength(stored) > column.size)
        throw DataError(QStringLiteral("字段“%1”的内容过长: 最多 %2 个字节 (%3 个汉字), 现有 %4 个字节")
                            .arg(fieldName)
                            .arg(column.size)
                            .arg(column.size / 2)
                            .arg(gbkLength(stored)));
    return stored;
}

QString CutToWidth(const QString& text, int width) {
    if (width <= 0)
        return text;
    QString kept;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken whole, so a cut never splits a character; a high surrogate at
        // the very end stands alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // The kept text is measured again with each character: cutting "ab中" to width 3 keeps
        // "ab", because 中 would make it 4 bytes.
        if (gbkLength(kept + character) > width)
            break;
        kept += character;
        i += length;
    }
    return kept;
}

} // namespace Platform
