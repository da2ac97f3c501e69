/*
 * Builds the condition that a column still holds a value as it was read, appending its values to
 * bind in placeholder order.
 */
#include "svr/execution/querydialect.h"

#include <cmath>

namespace Sedran {

QString QueryDialect::sameValueCondition(const QString& column, Platform::FieldType type,
                                         const QVariant& value, QVariantList& binds) const {
    // A null binds nothing, since '= ?' never matches null.
    if (value.isNull())
        return column + QStringLiteral(" IS NULL");
    switch (type) {
    case Platform::FieldType::Money:
        binds << value.toDouble();
        return QStringLiteral("abs(%1 - ?) < 0.00005").arg(column);
    case Platform::FieldType::Float: {
        const double v = value.toDouble();
        // The tolerance scales with the value but never below 1e-9: for 2000 it binds 2000, then
        // 2e-6.
        binds << v << 1e-9 * std::max(1.0, std::abs(v));
        return QStringLiteral("abs(%1 - ?) <= ?").arg(column);
    }
    case Platform::FieldType::DateTime:
        binds << value;
        return sameDateTime(column);
    default:
        binds << value;
        return QStringLiteral("%1 = ?").arg(column);
    }
}

} // namespace Sedran
