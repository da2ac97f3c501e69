/*
 * Finds a procedure's parameters by name and converts their values. find tries an exact match
 * first, then a case-insensitive match that ignores a leading '@'. valueOf treats a NULL or
 * invalid value as absent, and has, text, number and flag all build on it. number parses texts and
 * byte arrays, reads bools as 1 or 0, and converts anything else through QVariant. flag accepts a
 * few words and otherwise falls back to number.
 */
#include "svr/procedures/procparams.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/dataerror.h"

namespace Sedran {

namespace {
// A view: a procedure looks its parameters up by name many times a call.
QStringView bareName(const QString& name) {
    return name.startsWith(QLatin1Char('@')) ? QStringView(name).mid(1) : QStringView(name);
}
} // namespace

const Platform::Param* ProcParams::find(const QString& name) const {
    // Callers send the names as the procedures spell them: the exact comparison finds them at once.
    for (const auto& p : m_params)
        if (p.name == name)
            return &p;
    // A parameter the line leaves out is looked for in every spelling: names of another length are not.
    const QStringView wanted = bareName(name);
    for (const auto& p : m_params) {
        const QStringView bare = bareName(p.name);
        // The length check skips names that cannot match before the case-insensitive comparison;
        // "@Name" and "name" both reduce to the same bare name here.
        if (bare.size() == wanted.size() && bare.compare(wanted, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

const QVariant* ProcParams::valueOf(const QString& name) const {
    const auto* p = find(name);
    return p && !p->value.isNull() && p->value.isValid() ? &p->value : nullptr;
}

bool ProcParams::has(const QString& name) const {
    return valueOf(name) != nullptr;
}

QString ProcParams::text(const QString& name) const {
    const QVariant* v = valueOf(name);
    return v ? Platform::TrimTrailingBlanks(v->toString()) : QString();
}

std::optional<double> ProcParams::number(const QString& name) const {
    const QVariant* value = valueOf(name);
    if (!value)
        return std::nullopt;
    const QVariant& v = *value;
    // Text is trimmed on both sides here, unlike in text(), so " 12 " reads as 12, and a blank
    // text counts as no value rather than as an error.
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return std::nullopt;
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw Platform::DataError(QStringLiteral("参数 %1 的值“%2”不是有效的数字").arg(name, t));
        return d;
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw Platform::DataError(QStringLiteral("参数 %1 不是有效的数字").arg(name));
    return d;
}

std::optional<bool> ProcParams::flag(const QString& name) const {
    const QVariant* value = valueOf(name);
    if (!value)
        return std::nullopt;
    const QVariant& v = *value;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        if (t.isEmpty())
            return std::nullopt;
        if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("yes"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("no"))
            return false;
    }
    // A text such as "maybe" falls through to number, which throws; "1" gives true and "0" gives
    // false.
    return number(name).value_or(0.0) != 0.0;
}

} // namespace Sedran
