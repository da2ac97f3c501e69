#include "platform/dataset/numbertext.h"

#include <cmath>

namespace Platform {

QString PlainNumberText(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC).trimmed();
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
