/*
 * Reads a member card's level and state before a save, then posts the points a bill earns or gives
 * back along with one row of the member journal. cardLevel runs first and throws DataError for a
 * card that has no row or is refused, so nothing is posted for it. postMemberPoints then takes
 * cardLevel's row and sends its writes through the same PostingSql: a relative update of the
 * card's points, a later read of the current points, and the journal append. pointsFor turns the
 * bill's total into whole points at the level's rate.
 */
#include "rules/bills/memberpoints.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/dataerror.h"
#include "rules/bills/postingvalues.h"

#include <cmath>

namespace Rules {

using Platform::FieldType;

qint64 pointsFor(double amount, double spending, double points) {
    // A level with no spending figure reads as 0, for example when the left join finds no level
    // row. It earns nothing instead of dividing by zero.
    if (spending == 0)
        return 0;
    // Rounded before cutting, so that 9 at 1 per 3 earns 3 and not 2.999...
    const double earned = std::round(roundCents(amount) * points / spending * 1e6) / 1e6;
    // Truncation cuts toward zero. So 10 at 1 per 3 gives 3.333333 and earns 3, and a negative
    // total of -10 gives -3, not -4.
    return qint64(std::trunc(earned));
}

QString cardStateRefusal(const QString& state) {
    const QString trimmed = Platform::TrimBlanks(state);
    if (trimmed == QStringLiteral("未开通"))
        return QStringLiteral("该卡未开通，请在会员登记开通。");
    if (trimmed == QStringLiteral("作废"))
        return QStringLiteral("该卡已作废，不能使用。");
    if (trimmed == QStringLiteral("过期"))
        return QStringLiteral("该卡已过期，不能使用。");
    return {};
}

QVariantList cardLevel(PostingSql& sql, const BillHeader& header, MemberPoints kind) {
    const QString card = Platform::TrimBlanks(header.cardNumber);
    if (kind == MemberPoints::None || card.isEmpty())
        return {};
    const QVariantList level =
        sql.firstRow(Providers::kCards,
                     QStringLiteral("select c.持有人, d.消费, d.积分, c.卡状态 from vipcard c "
                                    "left join vipdenji d on d.等级名称 = c.卡等级 "
                                    "where c.卡号 = ?"),
                     {card});
    if (level.isEmpty())
        throw Platform::DataError(kNoSuchCardMessage);
    if (const QString refusal = cardStateRefusal(level.value(3).toString()); !refusal.isEmpty())
        throw Platform::DataError(refusal);
    return level;
}

void postMemberPoints(PostingSql& sql, const BillHeader& header, MemberPoints kind, const QVariantList& level,
                      const QVariant& billNumber) {
    const QString card = Platform::TrimBlanks(header.cardNumber);
    if (kind == MemberPoints::None || card.isEmpty())
        return;
    const QString holder = level.value(0).toString();
    const qint64 earned = pointsFor(header.total, level.value(1).toDouble(), level.value(2).toDouble());
    // Only Earn and Refund touch the card. Any other kind still appends a journal row, but only
    // with the eight shared columns.
    const bool moves = kind == MemberPoints::Earn || kind == MemberPoints::Refund;
    // A refund takes away the points the same total would earn. The journal records them as a
    // positive number under 减少积分.
    const qint64 change = kind == MemberPoints::Refund ? -earned : earned;
    QVariant current;
    if (moves) {
        sql.send(Providers::kCards,
                 QStringLiteral("update vipcard set 当前积分 = coalesce(当前积分, 0) + ?, "
                                "总积分 = coalesce(总积分, 0) + ? where 卡号 = ?"),
                 {change, change, card});
        // This read is queued after the update, so it returns the points as this save moved them.
        current = sql.readLater(Providers::kCards,
                                {QStringLiteral("select 当前积分 from vipcard where 卡号 = ?"), {card}})
                      .value(0);
    }

    RowsToAppend journal;
    journal.table = QStringLiteral("vipminxi");
    for (const char* column : {"日期", "单据号", "卡号", "对应客户", "单据类型", "操作员", "持有人"})
        journal.addField(QString::fromUtf8(column), FieldType::Text);
    journal.addField(QStringLiteral("交班"), FieldType::Bool);
    QVariantList row{billDateText(header.billDate), billNumber, card, header.partner, header.billType,
                     header.operatorName,           holder,     false};
    if (moves) {
        const bool earn = kind == MemberPoints::Earn;
        journal.addField(earn ? QStringLiteral("Pos销售") : QStringLiteral("Pos退货"), FieldType::Float);
        journal.addField(QStringLiteral("当前积分"), FieldType::Float);
        journal.addField(earn ? QStringLiteral("增加积分") : QStringLiteral("减少积分"), FieldType::Float);
        journal.addField(earn ? QStringLiteral("实收金额") : QStringLiteral("实付金额"), FieldType::Float);
        row << roundCents(header.total) << current << earned << roundCents(header.received);
    }
    journal.rows.append(row);
    sql.append(Providers::kJournal, journal);
}

} // namespace Rules
