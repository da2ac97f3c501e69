/*
 * Makes a batch of member cards from the procedure's parameters. cardNumbers gives the numbers,
 * and a scan of vipcard refuses the whole batch when any of them is already taken. The card level
 * in vipdenji supplies the discount and the stored-value and points flags. One insert per number
 * writes each card with the values the batch shares. The result is the new cards read back in
 * number order and filtered to the batch's own numbers, with the count of numbers as rows
 * affected.
 */
#include "platform/dataset/blanks.h"
#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"
#include "svr/procedures/cardnumbers.h"
#include "svr/procedures/datetext.h"
#include "svr/procedures/pilianluri.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"
#include "svr/schema/schema.h"

#include <QSet>

namespace Sedran {

namespace {
// Passed to cardNumbers as its maxCount, so a range giving more numbers than this is refused
// before vipcard is read.
constexpr int kMaxCardsPerBatch = 100000;

// An empty parameter binds a null text, so the column stays empty; any other text must read as a
// date and is bound as date-time text.
QVariant momentParam(const ProcParams& params, const QString& name) {
    const QString text = params.text(name);
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    const auto moment = parseDateParam(text);
    if (!moment)
        throw Platform::DataError(QStringLiteral("参数 %1 的日期“%2”无效").arg(name, text));
    return Platform::dateTimeText(*moment);
}

// A flag that was not sent binds a null text; otherwise the flag is bound as the platform's bit
// value.
QVariant flagParam(const ProcParams& params, const QString& name) {
    const auto flag = params.flag(name);
    return flag ? Platform::bitValue(*flag) : QVariant(QMetaType::fromType<QString>());
}
} // namespace

// Every number of the batch is checked before the first card is written, so a refused batch writes none.
ProcedureResult makeCards(const SqlRunner& sql, const ProcParams& params) {
    const QString first = params.text(QStringLiteral("@kahao1"));
    QString last = params.text(QStringLiteral("@kahao2"));
    // Without a last number the batch is the single first card.
    if (last.isEmpty())
        last = first;
    // A missing, zero or negative step becomes 1; for example @jiange 0 makes every number of the
    // range.
    const qint64 step = std::max<qint64>(1, qint64(params.number(QStringLiteral("@jiange"), 1)));
    const QStringList numbers = cardNumbers(first, last, step, kMaxCardsPerBatch);
    const QSet<QString> wanted(numbers.cbegin(), numbers.cend());

    QSqlQuery& existing = sql.run(QStringLiteral("SELECT 卡号 FROM vipcard WHERE 卡号 IS NOT NULL"));
    QString taken;
    // Stops at the first taken number; stored numbers lose their trailing blanks first, so a
    // padded stored text still matches.
    while (taken.isEmpty() && existing.next()) {
        const QString number = Platform::TrimTrailingBlanks(existing.value(0).toString());
        if (wanted.contains(number))
            taken = number;
    }
    // A scan left open would keep the session reading the database as it was, after the refusal too.
    existing.finish();
    if (!taken.isEmpty())
        throw Platform::DataError(QStringLiteral("卡号“%1”已存在，未生成任何卡").arg(taken));

    // The level gives the card its discount and whether it holds stored value and earns points; the
    // window sends fixed flags (stored value: no), with which no card could ever be topped up.
    const QString level = params.text(QStringLiteral("@kadenji"));
    QSqlQuery& levelRow = sql.run(QStringLiteral("SELECT 折扣率, 是否储值, 是否积分 FROM vipdenji WHERE ") +
                                      sameText(QStringLiteral("等级名称")) + QStringLiteral(" LIMIT 1"),
                                  {level});
    const bool levelFound = levelRow.next();
    // A level without a discount gives 0; no level, none.
    const QVariant discount =
        levelFound ? QVariant(levelRow.value(0).toDouble()) : QVariant(QMetaType::fromType<double>());
    // Where the level row has no value for a flag, or no level row was found, the window's
    // parameter decides.
    const auto levelFlag = [&](int column, const QString& param) {
        const QVariant flag = levelFound ? levelRow.value(column) : QVariant();
        return flag.isNull() ? flagParam(params, param) : Platform::bitValue(flag.toBool());
    };
    const QVariant storedValue = levelFlag(1, QStringLiteral("@chuzhi"));
    const QVariant points = levelFlag(2, QStringLiteral("@jifen"));
    levelRow.finish();
    // Without @lurishijian the card takes the time of this run as its making date.
    QVariant made = momentParam(params, QStringLiteral("@lurishijian"));
    if (made.isNull())
        made = Platform::dateTimeText(QDateTime::currentDateTime());
    // Bound after the card number, in the insert's column order from 名称 to 是否积分; the amount issued
    // is rounded to cents.
    const QVariantList common{params.text(QStringLiteral("@minchen")),
                              made,
                              momentParam(params, QStringLiteral("@kairiqi")),
                              momentParam(params, QStringLiteral("@jieriqi")),
                              params.text(QStringLiteral("@kazhuantai")),
                              level,
                              discount,
                              roundCents(params.number(QStringLiteral("@jinhe"), 0)),
                              params.text(QStringLiteral("@chaominchen")),
                              flagParam(params, QStringLiteral("@zhekon")),
                              storedValue,
                              points};
    const QString insert = QStringLiteral("INSERT INTO vipcard (卡号, 名称, 制卡日期, 生效日期, 失效日期, "
                                          "卡状态, 卡等级, 折扣率, 发卡金额, 操作员, "
                                          "是否折扣, 是否储值, 是否积分, 当前余额, 当前积分, 总积分) VALUES "
                                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)");
    // One insert per number, each binding its own number ahead of the shared values.
    for (const QString& number : numbers)
        sql.run(insert, QVariantList{number} + common);

    // Same width, digits only: the made numbers sort as text as they do as numbers.
    QSqlQuery& rows =
        sql.run(QStringLiteral("SELECT * FROM vipcard WHERE 卡号 >= ? AND 卡号 <= ? ORDER BY 卡号"),
                {numbers.first(), numbers.last()});
    ProcedureResult result;
    Platform::DataPacket all = packetFromQuery(rows, Schema::findTable(QStringLiteral("vipcard")));
    result.rows.fields = all.fields;
    // The index of 卡号 in the packet, or 0 when no field has that name.
    const int numberColumn = [&] {
        for (int i = 0; i < all.fields.size(); ++i)
            if (all.fields.at(i).name == QStringLiteral("卡号"))
                return i;
        return 0;
    }();
    // The range can also hold cards already there between the first and last number, such as 0002
    // in a batch 0001..0009 with step 2; only the batch's own numbers are kept.
    for (const auto& row : all.rows)
        if (wanted.contains(Platform::TrimTrailingBlanks(row.at(numberColumn).toString())))
            result.rows.rows.append(row);
    // Counts the numbers asked for, since every insert has run by this point.
    result.rowsAffected = numbers.size();
    return result;
}

} // namespace Sedran
