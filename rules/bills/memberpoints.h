#pragma once
// PostMemberPoints: the points a bill earns or gives back on the member card named on it, and the row of
// the member journal (vipminxi). The card moves by exactly the points the journal records, relatively,
// inside the save's transaction.

#include "rules/bills/billdocument.h"
#include "rules/bills/postingrules.h"
#include "rules/bills/postingsql.h"

namespace Rules {

// The whole points an amount earns at the level's rate of `points` per `spending`; 0 when the level
// names no spending.
qint64 pointsFor(double amount, double spending, double points);

inline const QString kNoSuchCardMessage = QStringLiteral("卡号不存在。");

// Why a card of this state (blanks dropped) is used on no bill: not opened yet, void or expired; empty for
// any other state.
QString cardStateRefusal(const QString& state);

// The holder of the card named on the bill and its level's spending and points, read before the save
// takes any row; empty for a bill without card or points. Throws DataError kNoSuchCardMessage when the
// card has no row (none is made), and the card state's refusal when the card was refused at the card box
// or has been voided since: such a card earns nothing and gets no journal row.
QVariantList cardLevel(PostingSql& sql, const BillHeader& header, MemberPoints kind);
// The points and the journal row, sent with the bill's writes; `level` as cardLevel read it.
void postMemberPoints(PostingSql& sql, const BillHeader& header, MemberPoints kind, const QVariantList& level,
                      const QVariant& billNumber);

} // namespace Rules
