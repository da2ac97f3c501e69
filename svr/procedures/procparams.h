#pragma once
// Reading a procedure's parameters as the callers send them: found by name without regard to case and
// to a missing '@', texts right-trimmed, numbers possibly as text, an unset parameter as no value.

#include "platform/dataset/datapacket.h"

#include <QList>
#include <QString>
#include <optional>

namespace Sedran {

class ProcParams {
public:
    explicit ProcParams(const QList<Platform::Param>& params) : m_params(params) {}

    // The right-trimmed text; empty when the parameter is missing or has no value.
    QString text(const QString& name) const;
    // No value when the parameter is missing, NULL or an empty text; throws DataError on a text that is
    // not a number.
    std::optional<double> number(const QString& name) const;
    double number(const QString& name, double fallback) const { return number(name).value_or(fallback); }
    std::optional<bool> flag(const QString& name) const;
    bool has(const QString& name) const; // present with a value

private:
    const Platform::Param* find(const QString& name) const;
    const QVariant* valueOf(const QString& name) const; // present with a value

    QList<Platform::Param> m_params;
};

} // namespace Sedran
