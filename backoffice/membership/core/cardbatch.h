#pragma once
// The card batch: the boxes of the batch window as 生成 reads them, and the one call of `pilianluri`
// that makes the cards and returns them. The texts that the procedure keys on travel with 30 trailing
// blanks, as every caller of the procedure sends them; the procedure stores them trimmed.

#include "platform/dataset/datapacket.h"
#include "rules/providers/catalogue.h"

#include <QDateTime>
#include <utility>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

struct CardBatchBoxes {
    QString first;       // 卡号范围:从, untrimmed
    QString last;        // 至
    QString step;        // 卡号间隔
    QString issueAmount; // 发卡金额, always "0"
    QString level;       // 卡等级, as typed or chosen
    QString name;        // 卡名称
    QDateTime validFrom;
    QDateTime validTo;
};

// The proposed validity: from now to the same moment a year later (29 February gives 28 February).
std::pair<QDateTime, QDateTime> DefaultCardValidity(const QDateTime& now);

// Readies the boxes as 生成 shows them: an empty last number makes one card, a step of 0 or less
// becomes "1". False when there is no first number: nothing is made. Throws DataError when the step is
// no whole number.
bool PrepareCardBatch(CardBatchBoxes& boxes);

// Why no card is made on the boxes' level, by the levels read afresh into the levels' dataset (one deleted
// since the list was filled is missing); empty when the level is stored. A card without a stored level
// would earn no points.
QString CardBatchLevelRefusal(Platform::ClientDataSet& levels, const QString& level);

// The parameters of the batch call, in the procedure's declared order.
QList<Platform::Param> CardBatchParams(const CardBatchBoxes& boxes, const QString& operatorName,
                                       const QDateTime& now);

// Makes the cards: the dataset on the batch provider gets the parameters and opens on the cards made.
void RunCardBatch(Platform::ClientDataSet& batch, const CardBatchBoxes& boxes, const QString& operatorName,
                  const QDateTime& now);

// The level names of the levels' dataset, in its order.
QStringList LevelNames(Platform::ClientDataSet& levels);

} // namespace Kavrel
