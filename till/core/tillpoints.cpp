/*
 * Posts the member points of a till sale or return. ReadTillCard checks the card and reads its
 * holder, the 消费 and 积分 of its level, and its state. With that row, PostTillPoints queues the
 * card's points update, then a later read of the balance, then the vipminxi journal rows. Because
 * the read is queued after the update, it sees the balance the update left.
 */
#include "till/core/tillpoints.h"

#include "platform/dataset/dataerror.h"
#include "rules/bills/memberpoints.h"
#include "rules/bills/postingvalues.h"
#include "till/core/membercard.h"
#include "till/core/tillmodes.h"

namespace Tolvin {

using Platform::FieldType;

namespace {

using JournalRow = QHash<QString, QVariant>;

// The journal's columns; a row leaves empty what it does not name.
void appendJournalRows(Rules::PostingSql& sql, const QList<JournalRow>& rows) {
    // Every row gets all these columns in the same order, and a column a JournalRow lacks goes in
    // as a null QVariant.
    Rules::RowsToAppend out;
    out.table = QStringLiteral("vipminxi");
    for (const char* column : {"日期", "单据号", "卡号", "对应客户", "单据类型", "操作员", "持有人", "备注"})
        out.addField(QString::fromUtf8(column), FieldType::Text);
    out.addField(QStringLiteral("交班"), FieldType::Bool);
    for (const char* column : {"Pos销售", "Pos退货", "当前积分", "增加积分", "减少积分", "实收金额",
                               "实付金额", "客户来款", "找零"})
        out.addField(QString::fromUtf8(column), FieldType::Float);
    for (const JournalRow& row : rows) {
        QVariantList values;
        for (const Platform::FieldDef& field : out.fields)
            values.append(row.value(field.name));
        out.rows.append(values);
    }
    sql.append(Rules::Providers::kJournal, out);
}

} // namespace

QVariantList ReadTillCard(Rules::PostingSql& sql, const TillPoints& points) {
    const Platform::BoundQuery card = CardCondition(points.cardBox);
    const QVariantList level =
        sql.firstRow(Rules::Providers::kCards,
                     QStringLiteral("select c.持有人, d.消费, d.积分, c.卡状态 from vipcard c left "
                                    "join vipdenji d on d.等级名称 = c.卡等级 where c.") +
                         card.sql,
                     card.values);
    // A card condition that finds no row throws only when the box holds text; a blank box gives an
    // empty level, and then no card update is sent.
    if (level.isEmpty() && !points.cardBox.trimmed().isEmpty())
        throw Platform::DataError(Rules::kNoSuchCardMessage);
    // Voided (or otherwise closed) in the office since the cashier took it: the sale waits for another card.
    const QString refusal =
        level.isEmpty() ? QString() : CardMessage(CardVerdictOf(true, level.value(3).toString().trimmed()));
    if (!refusal.isEmpty())
        throw Platform::DataError(refusal);
    return level;
}

void PostTillPoints(Rules::PostingSql& sql, const Rules::BillHeader& header, const TillPoints& points,
                    const QVariantList& level, const QVariant& billNumber) {
    using Rules::roundCents;
    using Rules::Providers::kCards;
    const Platform::BoundQuery card = CardCondition(points.cardBox);
    const bool isReturn = header.billType == kReturnCaption;
    // Earned points come from the bill total and the level's 消费 and 积分 columns.
    const qint64 earned =
        Rules::pointsFor(header.total, level.value(1).toDouble(), level.value(2).toDouble());
    // A sale earning 5 with 3 gift points adds 8; a return earning 5 with 3 gift points gives −2.
    const qint64 change = (isReturn ? -earned : earned) + points.giftPoints;
    // No update is sent for a net change of zero or for a card with no row, but the journal rows
    // are still written.
    if (change != 0 && !level.isEmpty())
        sql.send(kCards,
                 QStringLiteral("update vipcard set 当前积分 = coalesce(当前积分, 0) + ?, "
                                "总积分 = coalesce(总积分, 0) + ? where ") +
                     card.sql,
                 QVariantList{change, change} + card.values);
    // The points after the sale's own points (the bill row), then after the gift; a card without a row (no
    // system card) reads as 0.
    const Rules::LaterRow current = sql.readLater(
        kCards,
        {QStringLiteral(
             "select coalesce(max(当前积分), 0) - ?, coalesce(max(当前积分), 0) from vipcard where ") +
             card.sql,
         QVariantList{points.giftPoints} + card.values});

    // These are the fields both journal rows share; 持有人 is null when the card read found no row.
    const JournalRow head{{QStringLiteral("日期"), Rules::billDateText(header.billDate)},
                          {QStringLiteral("单据号"), billNumber},
                          {QStringLiteral("卡号"), points.cardBox},
                          {QStringLiteral("对应客户"), header.partner},
                          {QStringLiteral("单据类型"), header.billType},
                          {QStringLiteral("操作员"), header.operatorName},
                          {QStringLiteral("持有人"), level.value(0)}};
    JournalRow bill = head;
    bill.insert(QStringLiteral("交班"), false);
    // The bill row shows the balance without the gift: after a change of 8 with 3 gift points, a
    // balance of 108 reads 105.
    bill.insert(QStringLiteral("当前积分"), current.value(0));
    // A return records the refund it pays out, while only a sale records the tender and the
    // change, each 0 when absent.
    if (isReturn) {
        bill.insert(QStringLiteral("Pos退货"), roundCents(header.total));
        bill.insert(QStringLiteral("减少积分"), earned);
        bill.insert(QStringLiteral("实付金额"), roundCents(header.received));
    } else {
        bill.insert(QStringLiteral("Pos销售"), roundCents(header.total));
        bill.insert(QStringLiteral("增加积分"), earned);
        bill.insert(QStringLiteral("实收金额"), roundCents(header.received));
        bill.insert(QStringLiteral("客户来款"), roundCents(header.tendered.value_or(0)));
        bill.insert(QStringLiteral("找零"), roundCents(header.change.value_or(0)));
    }
    QList<JournalRow> rows{bill};
    if (points.giftPoints != 0) {
        JournalRow gift = head;
        gift.insert(QStringLiteral("备注"), kGiftJournalNote);
        // The gift row shows the full balance; its points go in 增加积分 or 减少积分 by their sign, always
        // written positive.
        gift.insert(QStringLiteral("当前积分"), current.value(1));
        gift.insert(points.giftPoints > 0 ? QStringLiteral("增加积分") : QStringLiteral("减少积分"),
                    qAbs(points.giftPoints));
        rows.append(gift);
    }
    appendJournalRows(sql, rows);
}

} // namespace Tolvin
