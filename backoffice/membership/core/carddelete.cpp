#include "backoffice/membership/core/carddelete.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/decimalround.h"
#include "platform/dataset/formatfloat.h"

#include <cmath>

namespace Kavrel {

using namespace Qt::StringLiterals;

DeleteStep CardDeleteStep(const QString& number, double balance, double points) {
    // Stored figures carry more decimals than are shown: what shows as 0.00 or 0 is nothing to lose, and
    // points below 0 (returns took back more than the card held) are owed by the member, not to him.
    QStringList held;
    QStringList what;
    if (Platform::roundCents(balance) > 0) {
        held << u"余额 %1 元"_s.arg(Platform::formatFloat(u"0.00"_s, balance));
        what << u"余额"_s;
    }
    if (std::round(points) > 0) {
        held << u"积分 %1"_s.arg(Platform::formatFloat(u"0"_s, points));
        what << u"积分"_s;
    }
    if (held.isEmpty())
        return {false, kDeleteQuestion};
    return {false, u"会员卡“%1”尚有%2，删除后%3也将删除。确实要删除吗?"_s.arg(
                       number.trimmed(), held.join(u"、"_s), what.join(u"和"_s))};
}

DeleteStep CardRowDeleteStep(Platform::ClientDataSet& cards) {
    return CardDeleteStep(cards.FieldByName(u"卡号"_s)->AsString(),
                          cards.FieldByName(u"当前余额"_s)->AsFloat(),
                          cards.FieldByName(u"当前积分"_s)->AsFloat());
}

} // namespace Kavrel
