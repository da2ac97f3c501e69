/*
 * Maps field types to and from their wire names through one seven-row table. It also maps a Qt
 * value type to the field type that holds it, and turns the server's not-found refusal into the
 * line the windows show.
 */
#include "platform/dataset/datapacket.h"

#include <array>

namespace Platform {

// RefusalForUser replaces a message only when it equals this text exactly, case included.
const QString kRecordNotFound = QStringLiteral("Record not found or changed by another user");

QString RefusalForUser(const QString& message) {
    return message == kRecordNotFound ? QStringLiteral("记录已被其他用户修改或删除，请刷新后重新输入。")
                                      : message;
}

namespace {
struct TypeName {
    FieldType type;
    const char* name;
};
// Both directions walk this table, and fieldTypeFromName matches names case-insensitively, so
// "INT" gives Int.
constexpr std::array<TypeName, 7> kTypeNames{{{FieldType::Text, "text"},
                                              {FieldType::Int, "int"},
                                              {FieldType::Float, "float"},
                                              {FieldType::Money, "money"},
                                              {FieldType::Bool, "bool"},
                                              {FieldType::DateTime, "datetime"},
                                              {FieldType::Blob, "blob"}}};
} // namespace

QString fieldTypeName(FieldType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type)
            return QString::fromLatin1(t.name);
    // Reached only for a value that no table row holds, which then goes out as "text".
    return QStringLiteral("text");
}

FieldType fieldTypeFromName(const QString& name, bool* ok) {
    for (const auto& t : kTypeNames) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) {
            if (ok)
                *ok = true;
            return t.type;
        }
    }
    if (ok)
        *ok = false;
    return FieldType::Text;
}

FieldType fieldTypeOf(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Bool:
        return FieldType::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    // Character types count as integers, so a char value lands in an Int field, not a Text one.
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return FieldType::Int;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

} // namespace Platform
