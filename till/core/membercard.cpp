/*
 * Finds, judges and completes the member card of a sale against the server's vipcard, vipdenji,
 * customer and liping tables. The card box's text becomes a bound condition (the trimmed number,
 * or the system mark on 备注 when the box is empty). LookUpCard loads the card and then its level by
 * 卡等级. CheckCard makes a missing retail customer or system card inside one transaction that holds
 * the counters' row, then CardVerdictOf turns 卡状态 into a verdict, which CardMessage words. On the
 * gift side, GiftLookupPoints projects the member's points, GiftQuery finds the gifts whose range
 * holds them, and GiftPointsChange gives what a gift row costs.
 */
#include "till/core/membercard.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/dataset/declarefields.h"
#include "platform/dataset/formatfloat.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/countersrow.h"
#include "rules/bills/linepricing.h"
#include "rules/membership/cardlevel.h"
#include "till/core/storerows.h"

#include <cmath>

namespace Tolvin {

using Platform::ClientDataSet;
using namespace Qt::StringLiterals;

namespace {

const QString kOpened = u"已开通"_s;

// Reads a number from the dataset's current row: 0 for a closed or empty dataset or a field it
// lacks. So a card without a level row gets spend 0 and thus rate 0 in GiftLookupPoints.
double firstRowNumber(const ClientDataSet& data, const QString& name) {
    if (!data.Active() || data.IsEmpty())
        return 0;
    const Platform::Field* field = data.FindField(name);
    return field ? field->AsFloat() : 0;
}

} // namespace

Platform::BoundQuery CardCondition(const QString& cardBox) {
    // Example: a box holding " 0012 " gives 卡号 = '0012'; a box of only blanks gives the system
    // card's condition on 备注.
    const QString number = cardBox.trimmed();
    if (number.isEmpty())
        return {u"备注 = ?"_s, {kSystemMark}};
    return {u"卡号 = ?"_s, {number}};
}

Platform::BoundQuery CardQuery(const QString& cardBox) {
    const Platform::BoundQuery condition = CardCondition(cardBox);
    return {u"select * from vipcard where "_s + condition.sql, condition.values};
}

bool CardLoaded(const ClientDataSet& cards, const QString& cardBox) {
    if (!cards.Active() || cards.IsEmpty())
        return false;
    const QString number = cardBox.trimmed();
    // With an empty box, the loaded row counts only if it is the system card, marked on 备注,
    // whatever its number.
    if (number.isEmpty())
        return cards.FieldByName(u"备注"_s)->AsString().trimmed() == kSystemMark;
    // Compared as the server compares the number: blanks at its end and the case of letters do not count.
    return cards.FieldByName(u"卡号"_s)->AsString().trimmed().compare(number, Qt::CaseInsensitive) == 0;
}

bool LookUpCard(ClientDataSet& cards, ClientDataSet& levels, const QString& cardBox) {
    // The query replaces whatever the card dataset held, so the previous card is gone even when
    // nothing matches.
    Platform::OpenQuery(cards, CardQuery(cardBox));
    if (cards.IsEmpty())
        return false;
    // When several rows match, the first one is the card whose level is loaded.
    cards.First();
    const QString level = cards.FieldByName(u"卡等级"_s)->AsString().trimmed();
    Platform::OpenQuery(levels, {u"select * from vipdenji where 等级名称 = ?"_s, {level}});
    return true;
}

// The state must match exactly: a stored "已开通 " with a trailing blank is not trimmed here and
// falls to Ignored.
CardVerdict CardVerdictOf(bool found, const QString& state) {
    if (!found)
        return CardVerdict::NotFound;
    if (state == kOpened)
        return CardVerdict::Bind;
    if (state == u"未开通"_s)
        return CardVerdict::NotOpened;
    if (state == u"作废"_s)
        return CardVerdict::Void;
    if (state == u"过期"_s)
        return CardVerdict::Expired;
    return CardVerdict::Ignored;
}

QString CardMessage(CardVerdict verdict) {
    switch (verdict) {
    case CardVerdict::NotOpened:
        return u"该卡未开通，请按F5会员登记开通。"_s;
    case CardVerdict::Void:
        return u"该卡已作废，不能使用。"_s;
    case CardVerdict::Expired:
        return u"该卡已过期，不能使用。"_s;
    case CardVerdict::NotFound:
        return u"卡号不存在。"_s;
    case CardVerdict::Bind:
    case CardVerdict::Ignored:
        break;
    }
    // Bind and Ignored reach this point and give an empty message.
    return QString();
}

void MakeMissingCustomer(ClientDataSet& customers, const QString& name) {
    // A name that is found leaves the customers dataset on that row; otherwise the appended row is
    // current after the store.
    Platform::OpenQuery(customers, Rules::CustomerQuery(name));
    if (!customers.IsEmpty())
        return;
    customers.Append();
    // The 编号 of a made customer is the system mark itself, not a generated number.
    customers.FieldByName(u"编号"_s)->SetAsString(kSystemMark);
    customers.FieldByName(u"姓名"_s)->SetAsString(name);
    customers.FieldByName(u"备注"_s)->SetAsString(kSystemMark);
    customers.FieldByName(u"销价类型"_s)->SetAsString(u"零售价"_s);
    customers.Post();
    StoreOrThrow(customers);
}

namespace {

// No 卡号 is set, so the system card is found again by its 备注 mark (CardCondition for an empty box).
// Its state 已开通 lets it bind the retail customer in the same check.
void appendSystemCard(ClientDataSet& cards) {
    cards.Append();
    cards.FieldByName(u"备注"_s)->SetAsString(kSystemMark);
    cards.FieldByName(u"名称"_s)->SetAsString(kSystemMark);
    cards.FieldByName(u"对应客户"_s)->SetAsString(kRetailCustomer);
    cards.FieldByName(u"卡状态"_s)->SetAsString(kOpened);
    cards.Post();
    StoreOrThrow(cards);
}

// Makes the missing retail customer and system card (the card only for an empty card box). Each is
// looked for again under the counters' row, so that two tills opening at once make one of each: the
// second finds the first's rows. The system card, found or made, is the current card afterwards.
void makeMissingRows(ClientDataSet& cards, ClientDataSet& customers, const QString& cardBox) {
    // A throw from any store below leaves the function before the commit.
    Platform::ClientTransaction transaction(*customers.RemoteServer());
    Rules::HoldCountersRow(*customers.RemoteServer());
    MakeMissingCustomer(customers, kRetailCustomer);
    // The card is made only for an empty box: a typed number that matches no card stays NotFound
    // and is never created.
    if (cards.IsEmpty() && cardBox.trimmed().isEmpty()) {
        Platform::OpenQuery(cards, CardQuery(cardBox));
        if (cards.IsEmpty())
            appendSystemCard(cards);
    }
    transaction.commit();
}

} // namespace

CardVerdict CheckCard(ClientDataSet& cards, ClientDataSet& customers, const QString& cardBox) {
    Platform::OpenQuery(customers, Rules::CustomerQuery(kRetailCustomer));
    // A closed card dataset is opened first, so that the emptiness test below is asked of an open
    // dataset.
    if (!cards.Active())
        Platform::OpenQuery(cards, {u"select * from vipcard where 卡号 = ?"_s, {u"********"_s}});
    const bool systemCardMissing = cards.IsEmpty() && cardBox.trimmed().isEmpty();
    // Either lack runs makeMissingRows, which also makes the customer again only where the renewed
    // lookup still misses it.
    if (customers.IsEmpty() || systemCardMissing)
        makeMissingRows(cards, customers, cardBox);
    // Judged after makeMissingRows, so a system card it has just appended counts as found and,
    // being 已开通, gives Bind.
    const bool found = !cards.IsEmpty();
    return CardVerdictOf(found, found ? cards.FieldByName(u"卡状态"_s)->AsString() : QString());
}

QString CardLevelHint(const ClientDataSet& cards, const ClientDataSet& levels) {
    // Nothing to say with no card, or while the levels dataset holds a row.
    if (!cards.Active() || cards.IsEmpty() || (levels.Active() && !levels.IsEmpty()))
        return {};
    // A card without a number counts as a system card just as one marked on 备注 does.
    const bool systemCard = cards.FieldByName(u"卡号"_s)->AsString().trimmed().isEmpty() ||
                            cards.FieldByName(u"备注"_s)->AsString().trimmed() == kSystemMark;
    if (systemCard || CardVerdictOf(true, cards.FieldByName(u"卡状态"_s)->AsString()) != CardVerdict::Bind)
        return {};
    return Rules::CardWithoutLevelHint(cards.FieldByName(u"卡等级"_s)->AsString());
}

QString CardCustomer(const ClientDataSet& cards) {
    return cards.FieldByName(u"对应客户"_s)->AsString();
}

// Example: level 消费 100 and 积分 1 give rate 0.01; amount due 250 earns 2.50; with 98 points on the
// card and no gifts the projection is 100.5, rounded to 101. A gift of −100 on the sale brings it
// to 0.5, rounded to 1.
qint64 GiftLookupPoints(const ClientDataSet& cards, const ClientDataSet& levels, double amountDue,
                        double giftPoints) {
    const double spend = firstRowNumber(levels, u"消费"_s);
    const double points = std::nearbyint(firstRowNumber(levels, u"积分"_s)); // halves to the even one
    // A level with 消费 0 gives rate 0 rather than a division by zero.
    const double rate = spend != 0 ? points / spend : 0;
    const double earned = Platform::formatFloat(u"0.00"_s, amountDue * rate).toDouble();
    // A gift on the sale has spent its points already: offered on the points before it, the same 100
    // points paid for one gift after another.
    const double projected = firstRowNumber(cards, u"当前积分"_s) + earned + giftPoints;
    return Platform::formatFloat(u"0"_s, projected).toLongLong(); // halves away from zero
}

Platform::BoundQuery GiftQuery(qint64 points) {
    // The same points fill both placeholders, so a gift whose range is 100 to 200 matches 100 and
    // 200 alike.
    return {u"select * from liping where 开始积分 <= ? and 结束积分 >= ?"_s, {points, points}};
}

Platform::BoundQuery GiftGoodsQuery(const QString& name) {
    // The null fujia and the empty 子路径 keep only the goods item's own base row.
    return {u"select * from kuchun where 名称 = ? and fujia is null and (子路径 is null or 子路径 = '')"_s,
            {name}};
}

// The declared order is the dialog's column order; the points columns 码数, 参与积分, 增加积分 and 减少积分 get
// display width 0.
void DeclareGiftOffer(Platform::ClientDataSet& gifts) {
    using T = Platform::FieldType;
    // The name as wide as the back office's gift list shows it: at its stored width (60) it pushed the
    // points a gift costs out of the dialog.
    Platform::DeclareFields(gifts,
                            {
                                {u"商品编号", T::Text, 20, 10},
                                {u"商品名称", T::Text, 60, 20},
                                {u"数量", T::Float, 0, 6},
                                {u"开始积分", T::Int, 0, 8},
                                {u"结束积分", T::Int, 0, 8},
                                {u"每次赠送量", T::Int, 0, 10, u"每次赠送数量"},
                                {u"增减积分", T::Int, 0, 8},
                                {u"码数", T::Int, 0, 0},
                                {u"参与积分", T::Int, 0, 0},
                                {u"增加积分", T::Int, 0, 0},
                                {u"减少积分", T::Int, 0, 0},
                                {u"开始日期", T::DateTime, 0, 11, nullptr, Platform::kShortDateFormatChars},
                                {u"结束日期", T::DateTime, 0, 11, nullptr, Platform::kShortDateFormatChars},
                                {u"操作员", T::Text, 20, 8},
                                {u"操作日期", T::DateTime, 0, 18},
                                {u"备注", T::Text, 50, 20},
                            });
}

// Example: 增减积分 0, 增加积分 0 and 减少积分 100 give −100. A column the row lacks counts 0.
int GiftPointsChange(const Platform::ClientDataSet& gifts) {
    const auto points = [&gifts](const QString& column) {
        const Platform::Field* field = gifts.FindField(column);
        return field ? field->AsInteger() : 0;
    };
    const int change = points(u"增减积分"_s);
    return change != 0 ? change : points(u"增加积分"_s) - points(u"减少积分"_s);
}

QString GiftHint(bool giftOffered) {
    if (giftOffered)
        return u"提示：该会员有待赠送礼品。按F7查看。"_s;
    return u"提示: F2条码 F3卡号 F4客户来款 F5会员信息 F6打印 F7赠送礼品 F8删除 Page Up挂单 Page Down 取单 "
           u"End 开钱箱 F11 保存 Home 打印"_s;
}

} // namespace Tolvin
