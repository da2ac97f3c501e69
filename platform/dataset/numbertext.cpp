#include "platform/dataset/numbertext.h"

#include <algorithm>
#include <cmath>

namespace Platform {

QString PlainNumberText(const QString& text) {
    // Every stored number that arrives as text passes here: plain text, the common case, is not normalized.
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    return (plain ? text : text.normalized(QString::NormalizationForm_KC)).trimmed();
}

NumberText ReadNumberText(const QString& text) {
    const QString trimmed = PlainNumberText(text);
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {NumberText::Kind::Invalid, 0};
    return {NumberText::Kind::Number, value};
}

} // namespace Platform
