#include "backoffice/bills/core/paidamount.h"

#include "platform/dataset/numbertext.h"

namespace Kavrel {

std::optional<QString> PaidAmount::Recomputed(const QString& oldTotal, const QString& newTotal) {
    if (m_typed && (held || oldTotal == newTotal))
        return std::nullopt;
    m_typed = false;
    return newTotal;
}

PaidAmountReading ReadPaidAmount(const QString& label, const QString& text) {
    const Platform::NumberText number = Platform::ReadNumberText(text);
    if (number.isInvalid())
        return {std::nullopt, label + QStringLiteral("输入不正确，请重输。")};
    if (number.value < 0)
        return {std::nullopt, label + QStringLiteral("不能为负数，请重输。")};
    return {number.value, QString()};
}

} // namespace Kavrel
