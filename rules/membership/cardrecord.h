#pragma once
// The card record: one row of `vipcard` per card, its columns in the order every membership window
// declares them, and the four states of a card's life. A batch makes cards "未开通"; registration opens
// them ("已开通"); only open cards are sold to and recharged. "作废" and "过期" are never written by the
// back office, and such cards are refused everywhere.

#include "platform/dataset/boundquery.h"
#include "rules/providers/catalogue.h"

#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

namespace CardState {
inline const QString kNotOpened = QStringLiteral("未开通");
inline const QString kOpened = QStringLiteral("已开通");
inline const QString kVoid = QStringLiteral("作废");
inline const QString kExpired = QStringLiteral("过期");
} // namespace CardState

// The columns from 卡号 on, all of them or the first `count` (the batch window leaves out the last three).
void DeclareCardRecord(Platform::ClientDataSet& cards, int count = -1);
int CardRecordColumnCount();
// The named columns first, in that order and shown, then the others in the record's order, hidden.
void DeclareCardRecordShowing(Platform::ClientDataSet& cards, const QStringList& shown);

// The flags shown "是;否", the holder's sex "男;女".
void ShowCardFlags(Platform::ClientDataSet& cards);

// The one card of a typed number (blanks around it dropped); an empty number finds no card.
Platform::BoundQuery CardByNumber(const QString& typed);

// The state of the dataset's current card, blanks dropped; empty without a card.
QString CardStateOf(const Platform::ClientDataSet& cards);

} // namespace Rules
