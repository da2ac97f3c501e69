#include "backoffice/bills/core/paidamount.h"

#include "platform/dataset/numbertext.h"

namespace Kavrel {

std::optional<QString> PaidAmount::Recomputed(const QString& oldTotal, const QString& newTotal) {
    if (m_typed && held) {
        m_totalMovedWhileHeld = m_totalMovedWhileHeld || oldTotal != newTotal;
        return std::nullopt;
    }
    if (m_typed && oldTotal == newTotal && !m_totalMovedWhileHeld)
        return std::nullopt;
    Reset();
    return newTotal;
}

QString PaidAmountGaveWayMessage(const QString& label, const QString& total) {
    return QStringLiteral("合计金额已变为 %1，%2已随之改为 %1，请核对后再保存。").arg(total, label);
}

namespace {
// Digits after the point beyond the cents, trailing zeros aside: "295.00100", the proposed total with a
// typed 100 behind it, would otherwise be read as 295.001 and store a part payment as the whole.
bool beyondTheCents(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype point = trimmed.indexOf(u'.');
    if (point < 0)
        return false;
    qsizetype end = trimmed.size();
    while (end > point + 1 && trimmed.at(end - 1) == u'0')
        --end;
    return end - point - 1 > 2;
}
} // namespace

PaidAmountReading ReadPaidAmount(const QString& label, const QString& text, bool proposed) {
    const Platform::NumberText number = Platform::ReadNumberText(text);
    if (number.isInvalid() || (number.isNumber() && beyondTheCents(text)))
        return {std::nullopt, label + QStringLiteral("输入不正确，请重输。")};
    if (number.value < 0 && !proposed)
        return {std::nullopt, label + QStringLiteral("不能为负数，请重输。")};
    return {number.value, QString()};
}

} // namespace Kavrel
