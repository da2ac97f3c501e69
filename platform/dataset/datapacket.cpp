#include "platform/dataset/datapacket.h"

#include <array>

namespace Platform {

namespace {
struct TypeName {
    FieldType type;
    const char* name;
};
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

} // namespace Platform
