#pragma once
// The till's points step of a saved sale or return, inside the save's transaction: the member card of the
// sale (the system card when the card box is empty) earns the points of the amount due at its level's rate
// (a return gives them back) plus the gift points of the lines, and the member journal (vipminxi) gets the
// bill row (amounts, tender, change, the points after the sale's own points) and, with gift points, the
// gift row "赠送礼品". Every till bill writes its journal row, as the cashier's hand-over sums them. The
// card moves by exactly the points the rows record.

#include "rules/bills/billdocument.h"
#include "rules/bills/postingsql.h"

namespace Tolvin {

inline const QString kGiftJournalNote = QStringLiteral("赠送礼品");

struct TillPoints {
    QString cardBox;       // the card box as typed; empty: the system card
    qint64 giftPoints = 0; // the signed sum of the lines' 积分
};

// The card's holder and level (消费, 积分), read before the save takes any row; throws DataError
// "卡号不存在。" when a numbered card has no row, and the card state's message when the card is no longer
// open (not opened, void, expired): nothing of the sale is stored.
QVariantList ReadTillCard(Rules::PostingSql& sql, const TillPoints& points);
// Sent with the sale's writes; `level` as ReadTillCard read it, the bill's number as the rows take it.
void PostTillPoints(Rules::PostingSql& sql, const Rules::BillHeader& header, const TillPoints& points,
                    const QVariantList& level, const QVariant& billNumber);

} // namespace Tolvin
