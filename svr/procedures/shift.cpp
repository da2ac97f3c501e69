#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"
#include "rules/bills/shiftfigures.h"
#include "rules/bills/shiftrows.h"
#include "svr/procedures/pilianluri.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"

namespace Sedran {

namespace {

// A cashier's shift: the till's journal rows written since the last hand-over. The login row opens it
// with 交班 false; the gift rows of a sale carry no 交班 at all.
struct Shift {
    bool open = false;
    double sales = 0;
    double received = 0;
    double returns = 0;
    double paidOut = 0;
    qint64 bills = 0;
    QVariant start;
    double drawer = 0;
};

QString shiftRowsWhere() {
    return sameText(QStringLiteral("操作员")) + QStringLiteral(" AND (交班 = ? OR 交班 IS NULL) AND ") +
           Rules::kTillShiftRows;
}

Shift loadShift(const SqlRunner& sql, const QString& cashier) {
    Shift shift;
    shift.open = sql.scalar(QStringLiteral("SELECT 1 FROM vipminxi WHERE ") +
                                sameText(QStringLiteral("操作员")) + QStringLiteral(" AND 交班 = ? AND ") +
                                Rules::kTillShiftRows + QStringLiteral(" LIMIT 1"),
                            {cashier, Platform::bitValue(false)})
                     .isValid();
    if (!shift.open)
        return shift;
    QSqlQuery& q = sql.run(
        QStringLiteral(
            "SELECT coalesce(sum(Pos销售), 0), coalesce(sum(实收金额), 0), coalesce(sum(Pos退货), 0), "
            "coalesce(sum(实付金额), 0), "
            "count(DISTINCT CASE WHEN 单据类型 IN ('Pos销售', 'Pos退货') THEN 单据号 END), "
            "min(CASE WHEN 备注 = '开始登录' THEN 日期 END), min(日期), coalesce(sum(登录金额), 0) "
            "FROM vipminxi WHERE ") +
            shiftRowsWhere(),
        {cashier, Platform::bitValue(false)});
    q.next();
    shift.sales = roundCents(q.value(0).toDouble());
    shift.received = roundCents(q.value(1).toDouble());
    shift.returns = roundCents(q.value(2).toDouble());
    shift.paidOut = roundCents(q.value(3).toDouble());
    shift.bills = q.value(4).toLongLong();
    shift.start = packetValue(q.value(5).isNull() ? q.value(6) : q.value(5), Platform::FieldType::DateTime);
    shift.drawer = roundCents(q.value(7).toDouble());
    q.finish();
    return shift;
}

// One row read by position: sales, received, returns, paid out, bills + 1 (0 without an open shift),
// start, the moment of reading, cash in the drawer at the start.
Platform::DataPacket figuresPacket(const Shift& shift) {
    using Platform::FieldType;
    const FieldType types[] = {FieldType::Float, FieldType::Float, FieldType::Float, FieldType::Float,
                               FieldType::Int,   FieldType::Text,  FieldType::Text,  FieldType::Float};
    Platform::DataPacket packet;
    for (int i = 0; i < 8; ++i)
        packet.fields.append({QStringLiteral("column%1").arg(i + 1), types[i], 0});
    packet.rows.append({shift.sales, shift.received, shift.returns, shift.paidOut,
                        shift.open ? shift.bills + 1 : qint64(0),
                        shift.start.isNull() ? QString() : shift.start,
                        Platform::dateTimeText(QDateTime::currentDateTime()), shift.drawer});
    return packet;
}

} // namespace

ProcedureResult shiftFigures(const SqlRunner& sql, const ProcParams& params) {
    ProcedureResult result;
    result.rows = figuresPacket(loadShift(sql, params.text(QStringLiteral("@chaominchen"))));
    return result;
}

ProcedureResult handOver(const SqlRunner& sql, const ProcParams& params) {
    const QString cashier = params.text(QStringLiteral("@chaominchen"));
    // A sale holds the counters' row from its number to its commit. Taken here first, it makes the
    // hand-over wait for a sale being stored and hold back the next one, so that the rows summed below are
    // the rows marked handed over; PostgreSQL would otherwise let a sale committed between the two
    // statements be marked without being counted (SQLite's begin queues writers anyway).
    sql.run(QStringLiteral("UPDATE baobiao SET i16 = i16"));
    const Shift shift = loadShift(sql, cashier);
    ProcedureResult result;
    result.rows = figuresPacket(shift);
    if (!shift.open)
        return result;
    // The amount due is that of the figures handed over. The window's (@jinhe) was summed when it opened:
    // a sale stored since on the cashier's other till was counted in 实收金额 and left out of what he owed.
    const double due = Rules::ShiftAmountDue(shift.received, shift.paidOut, shift.drawer);
    const double handedIn = roundCents(params.number(QStringLiteral("@jiange"), 0));

    // 钱箱金额 keeps the cash in the drawer at the start, which the shift inquiry shows beside the figures.
    sql.run(QStringLiteral(
                "INSERT INTO banbei (操作员, 结束时间, Pos销售, 实收金额, Pos退货, 实付金额, 应交金额, "
                "实交金额, 欠交金额, 钱箱金额) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {cashier, Platform::dateTimeText(QDateTime::currentDateTime()), shift.sales, shift.received,
             shift.returns, shift.paidOut, due, handedIn, Rules::ShiftShortfall(due, handedIn),
             shift.drawer});
    result.rowsAffected =
        sql.runCount(QStringLiteral("UPDATE vipminxi SET 交班 = ? WHERE ") + shiftRowsWhere(),
                     {Platform::bitValue(true), cashier, Platform::bitValue(false)});
    return result;
}

} // namespace Sedran
