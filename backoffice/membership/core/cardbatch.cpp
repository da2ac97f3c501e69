/*
 * Helpers for the card batch window. PrepareCardBatch fills in the defaults for the boxes.
 * CardBatchLevelRefusal checks the level against a fresh read of vipdenji. RunCardBatch binds the
 * parameters built by CardBatchParams to the batch provider and opens the dataset on the cards
 * made.
 */
#include "backoffice/membership/core/cardbatch.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "platform/dataset/declarefields.h"
#include "rules/bills/postingvalues.h"
#include "rules/membership/cardlevel.h"

namespace Kavrel {

using Platform::FieldType;
using Platform::Param;

namespace {

// The 30 blanks appended to the keyed texts.
const QString kKeyBlanks(30, u' ');

Param batchText(const char* name, const QString& value) {
    return {QString::fromUtf8(name), FieldType::Text, value};
}

Param batchFlag(const char* name, bool value) {
    return {QString::fromUtf8(name), FieldType::Bool, value};
}

} // namespace

std::pair<QDateTime, QDateTime> DefaultCardValidity(const QDateTime& now) {
    // Milliseconds are dropped. For example, 10:15:30.250 becomes 10:15:30 on both ends of the
    // validity.
    const QDateTime from(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return {from, from.addYears(1)};
}

bool PrepareCardBatch(CardBatchBoxes& boxes) {
    if (boxes.first.trimmed().isEmpty())
        return false;
    // With no last number the range is the first number alone, which makes one card.
    if (boxes.last.trimmed().isEmpty())
        boxes.last = boxes.first;
    bool whole = false;
    // The step is read trimmed. For example, " 5 " reads as 5, while "2.5" is not whole and
    // throws. A valid step's text is stored as typed.
    const qint64 step = boxes.step.trimmed().toLongLong(&whole);
    if (!whole)
        throw Platform::DataError(QStringLiteral("卡号间隔“%1”不是整数。").arg(boxes.step));
    // A step of 0 or less becomes "1".
    if (step <= 0)
        boxes.step = QStringLiteral("1");
    return true;
}

QString CardBatchLevelRefusal(Platform::ClientDataSet& levels, const QString& level) {
    // All levels are read afresh for each check.
    Platform::OpenQuery(levels, {QStringLiteral("select * from vipdenji"), {}});
    return Rules::CardLevelRefusal(Rules::CheckCardLevel(level, LevelNames(levels)), level);
}

QList<Param> CardBatchParams(const CardBatchBoxes& boxes, const QString& operatorName, const QDateTime& now) {
    // The return value comes first, with a ReturnValue direction, ahead of the input parameters.
    Param result{QStringLiteral("@RETURN_VALUE"), FieldType::Int, 0, Platform::ParamDirection::ReturnValue};
    return {result,
            batchText("@kahao1", boxes.first),
            batchText("@kahao2", boxes.last),
            batchText("@minchen", boxes.name + kKeyBlanks),
            batchText("@jinhe", boxes.issueAmount),
            batchText("@lurishijian", Rules::billDateText(now)),
            batchText("@chaominchen", operatorName + kKeyBlanks),
            batchText("@kairiqi", Rules::billDateText(boxes.validFrom)),
            batchText("@jieriqi", Rules::billDateText(boxes.validTo)),
            batchText("@jiange", boxes.step),
            batchText("@kadenji", boxes.level + kKeyBlanks),
            batchText("@kazhuantai", QStringLiteral("未开通") + kKeyBlanks),
            batchFlag("@zhekon", true),
            batchFlag("@chuzhi", false),
            batchFlag("@jifen", true)};
}

void RunCardBatch(Platform::ClientDataSet& batch, const CardBatchBoxes& boxes, const QString& operatorName,
                  const QDateTime& now) {
    // The dataset is closed before its provider and parameters change. The cleared command text
    // means only the parameters go with the call.
    batch.Close();
    batch.ProviderName = Rules::Providers::kBatchEntry;
    batch.CommandText.clear();
    batch.Params() = CardBatchParams(boxes, operatorName, now);
    batch.Open();
}

QStringList LevelNames(Platform::ClientDataSet& levels) {
    QStringList names;
    // The names are collected in the dataset's row order.
    Platform::ForEachRow(levels,
                         [&] { names << levels.FieldByName(QStringLiteral("等级名称"))->AsString(); });
    return names;
}

} // namespace Kavrel
