/*
 * Reads the amount due and the tender from box texts, rounded to the cent, and derives the change
 * and the amount taken as "0.00" texts. It also judges whether a shortfall may be posted and
 * filters the keys that reach an amount box.
 */
#include "till/core/tender.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/formatfloat.h"
#include "platform/dataset/numbertext.h"
#include "rules/bills/postingvalues.h"

#include <Qt>

#include <algorithm>

namespace Tolvin {

namespace {

QString tenderMoney(double value) {
    return Platform::formatFloat(QStringLiteral("0.00"), value);
}

} // namespace

double ReadAmount(const QString& text, const QString& what) {
    const Platform::NumberText number = Platform::ReadNumberText(text);
    if (!number.isNumber())
        throw Platform::DataError(QStringLiteral("%1“%2”不是有效的金额。").arg(what, text));
    return Rules::roundCents(number.value);
}

Tender ComputeTender(const QString& dueText, const QString& tenderText) {
    const double due = ReadAmount(dueText, QStringLiteral("应收金额"));
    const double tendered = ReadAmount(tenderText, QStringLiteral("客户来款"));
    // Rounded again so that the subtraction leaves no stray fraction: due 10.10 and tender 10.00
    // give −0.10, and the amount taken is then 10.00, the tender.
    const double difference = Rules::roundCents(tendered - due);
    return {tenderMoney(tendered), tenderMoney(difference), tenderMoney(difference < 0 ? tendered : due),
            difference};
}

ShortfallVerdict JudgeShortfall(const Tender& tender, bool maySellOnCredit) {
    if (!tender.shortfall())
        return ShortfallVerdict::Covered;
    // Without credit, a difference of −0.99 is asked and one of −1.00 is refused.
    return !maySellOnCredit && tender.difference <= -1.0 ? ShortfallVerdict::Refused : ShortfallVerdict::Ask;
}

bool IsAmountKey(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    // Delete comes with the text "\x7f" and Ctrl+A with "\x01" (or "a"), and neither types it.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete ||
        (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return true;
    const auto amountCharacter = [](QChar c) {
        // Non-printing characters pass, and an empty text passes as well because all_of holds on
        // an empty range, as it does for keys such as the arrows.
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || !c.isPrint();
    };
    return std::all_of(text.cbegin(), text.cend(), amountCharacter);
}

} // namespace Tolvin
