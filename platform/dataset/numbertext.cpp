#include "platform/dataset/numbertext.h"

#include <cmath>

namespace Platform {

NumberText ReadNumberText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {NumberText::Kind::Invalid, 0};
    return {NumberText::Kind::Number, value};
}

} // namespace Platform
