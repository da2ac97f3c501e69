#pragma once
// The member card of a sale. Every sale belongs to one card: the card typed into the card box, or the
// till's system card (no number, 备注 "系统增加") when the box is empty. Only a card of state "已开通"
// binds its customer (对应客户) to the sale; the system card's customer is the retail customer
// "零售客户". The till creates the retail customer and the system card when it misses them. The gift hint
// tells whether the member's points, with those of the sale, reach a gift.

#include "platform/dataset/boundquery.h"
#include "rules/membership/retailcustomer.h"

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

using Rules::kRetailCustomer;
using Rules::kSystemMark;
// A card typed over goods already rung up starts the sale afresh: the cashier says so first.
inline const QString kCardClearsSaleQuestion =
    QStringLiteral("已录入的商品将被清空，重新开单。确实要使用此会员卡吗?");

// The card of the card box (blanks around it dropped): the system card when it is empty.
Platform::BoundQuery CardQuery(const QString& cardBox);
// The condition on vipcard that finds that card.
Platform::BoundQuery CardCondition(const QString& cardBox);

// Whether the card dataset holds the card the card box names (the system card for an empty box): a number
// typed over it has not been looked up yet.
bool CardLoaded(const Platform::ClientDataSet& cards, const QString& cardBox);

// Card lookup, once the card box's number is complete: loads the card and its level. True when a card was
// found; the sale then starts afresh with an empty customer. Without a card the level stays as it was.
bool LookUpCard(Platform::ClientDataSet& cards, Platform::ClientDataSet& levels, const QString& cardBox);

enum class CardVerdict {
    Bind,      // "已开通": its customer becomes the sale's
    NotOpened, // "未开通"
    Void,      // "作废"
    Expired,   // "过期"
    Ignored,   // any other state: loaded, never bound, no message
    NotFound,  // a number that matches no card
};

// The verdict on a loaded card, or on none (the card check has made the system card for an empty box).
CardVerdict CardVerdictOf(bool found, const QString& state);

// The message of a verdict that sends the cashier back to the card box; empty for the others.
QString CardMessage(CardVerdict verdict);

// Makes a customer that the till's cards name where the shop lacks it (the retail customer; "普通会员",
// whose cards the till registers): looks it up by name and, when it is missing, stores it numbered and
// marked "系统增加", priced at 零售价. Runs inside the caller's transaction, which holds the counters' row,
// so that two tills make one. A row the server refuses throws DataError.
void MakeMissingCustomer(Platform::ClientDataSet& customers, const QString& name);

// Card check, when the card box is left: creates the retail customer when it is missing and the system
// card for an empty box without a card, then judges the loaded card. A system card made here binds in the
// same pass, so that the first sale on a new database takes its goods at once. Rows the server refuses
// throw DataError with its message.
CardVerdict CheckCard(Platform::ClientDataSet& cards, Platform::ClientDataSet& customers,
                      const QString& cardBox);

// The hint line's word on the loaded card when it is an open member card whose level is not stored (left
// empty, or deleted since): its sales earn no points, and the sale goes on. Empty for any other card, the
// system card included, and while the levels' dataset holds the card's level.
QString CardLevelHint(const Platform::ClientDataSet& cards, const Platform::ClientDataSet& levels);

// The customer a bound card gives the sale.
QString CardCustomer(const Platform::ClientDataSet& cards);

// The points the gift hint looks gifts up by: the card's points, those the amount due earns at the
// level's rate (积分 per 消费; 0 without a level or with 消费 0) and the points of the gifts already on
// the sale (negative for gifts taken), as a whole number.
qint64 GiftLookupPoints(const Platform::ClientDataSet& cards, const Platform::ClientDataSet& levels,
                        double amountDue, double giftPoints = 0);
// The gifts whose 开始积分 to 结束积分, both included, hold the points.
Platform::BoundQuery GiftQuery(qint64 points);
// The goods a gift gives, by the gift's 商品名称: the goods row itself, in its base unit, not the rows of
// its extra units (盒, 箱) nor a category of that name; 每次赠送量 counts base units.
Platform::BoundQuery GiftGoodsQuery(const QString& name);
// The gift offer's fields in the gift dialog's column order: what a gift costs and gives (开始积分,
// 结束积分, 每次赠送数量, 增减积分) beside its name, the columns the points are kept in otherwise hidden.
void DeclareGiftOffer(Platform::ClientDataSet& gifts);
// The points a gift row (liping's current row) changes the card by: its 增减积分, or where that is empty or
// 0, its 增加积分 less its 减少积分. 会员礼品设置 offers all three, and a gift whose points were typed into
// 减少积分 would otherwise cost none.
int GiftPointsChange(const Platform::ClientDataSet& gifts);
// The hint line: a gift waits for the member (F7 shows it), or the key hint.
QString GiftHint(bool giftOffered);

} // namespace Tolvin
