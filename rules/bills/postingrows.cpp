/*
 * Turns a bill's named lines into rows to append: history rows for shanchaxin and order lines for
 * shanding. Each kind is built through RowBuilder, which records the field list while the first
 * row is written and only appends values on later rows. Both kinds share putLine's columns and
 * carry the bill's totals on the last named line only. History rows add warehouse, card and plate
 * columns and, for till types, the till summary. interimBillNumber and renumberHistoryRows let
 * history rows be stored under a placeholder number and later rewritten with the drawn values.
 */
#include "rules/bills/postingrows.h"

#include "rules/bills/postingvalues.h"

#include <QRandomGenerator>

namespace Rules {

using Platform::FieldType;

namespace {

// An absent value becomes NULL; a present price is rounded by roundPrice.
QVariant nullable(const std::optional<double>& v) {
    return v ? QVariant(roundPrice(*v)) : QVariant();
}

QVariant nullable(const std::optional<int>& v) {
    return v ? QVariant(qint64(*v)) : QVariant();
}

// Collects the columns while the first row is written; every later row writes the same columns in the
// same order, the value of a column that a row has not being NULL.
class RowBuilder {
public:
    explicit RowBuilder(RowsToAppend& out) : m_out(out) {}

    // For the first row the field list is still empty, so the reserve only helps later rows.
    void startRow() {
        // A later row takes as many columns as the first: room for them at once.
        m_out.rows.append(QVariantList());
        m_out.rows.last().reserve(m_out.fields.size());
        m_column = 0;
    }
    void put(const char* column, FieldType type, const QVariant& value) {
        // Fields are added only while the first row is written. Later rows must put the same
        // columns in the same order, which the assert checks by position in debug builds.
        if (m_out.rows.size() == 1)
            m_out.addField(QString::fromUtf8(column), type);
        Q_ASSERT(m_out.fields.at(m_column).name == QString::fromUtf8(column));
        m_out.rows.last().append(value);
        ++m_column;
    }

private:
    RowsToAppend& m_out;
    int m_column = 0;
};

// The bill's dates as its rows store them, written out once for all its lines.
struct BillDates {
    // The dates are formatted once for the bill instead of once for every line.
    explicit BillDates(const BillHeader& header)
        : billed(billDateText(header.billDate)), collected(billDateText(header.collectionDate)) {}
    QString billed;
    QString collected;
};

// The columns that history rows and order lines share, in the order the bill window writes them.
void putLine(RowBuilder& row, const BillLine& line, const BillHeader& header, const BillDates& dates,
             const StoredAs& stored) {
    row.put("单据号", FieldType::Text, stored.billNumber);
    row.put("单号", FieldType::Int, stored.partnerNumber);
    row.put("日期", FieldType::Text, dates.billed);
    row.put("收款日期", FieldType::Text, dates.collected);
    row.put("编号", FieldType::Text, line.code);
    row.put("名称", FieldType::Text, line.name);
    row.put("单位", FieldType::Text, line.unit);
    row.put("类别", FieldType::Text, line.category);
    row.put("规格", FieldType::Text, line.model);
    row.put("条码", FieldType::Text, line.barcode);
    row.put("数量", FieldType::Float, line.quantity);
    row.put("操作员", FieldType::Text, header.operatorName);
    row.put("业务员", FieldType::Text, header.salesman);
    row.put("songhuoren", FieldType::Text, header.deliverer);
    row.put("备注", FieldType::Text, line.remark);
    row.put("往来单位", FieldType::Text, header.partner);
    row.put("客户类型", FieldType::Text, header.partnerKind);
    row.put("路径", FieldType::Text, line.path);
    row.put("品牌名", FieldType::Text, line.brand);
    row.put("单据类型", FieldType::Text, header.billType);
    row.put("仓库", FieldType::Text, header.warehouse);
    row.put("单价", FieldType::Float, roundPrice(line.price));
    row.put("进货均价", FieldType::Float, roundPrice(line.averageCost));
    // Gross profit and size may be absent and are then stored as NULL.
    row.put("毛利", FieldType::Float, nullable(line.grossProfit));
    row.put("码数", FieldType::Int, nullable(line.size));
    row.put("折扣", FieldType::Float, line.discount);
    row.put("fujiashulian", FieldType::Float, line.factor);
    row.put("提成比率", FieldType::Money, line.commissionRate);
    row.put("赠品", FieldType::Bool, line.gift);
    row.put("金额", FieldType::Float, roundCents(line.amount));
    row.put("车号", FieldType::Text, header.carNumber);
    // F3 holds the amount received and F4 the partner's balance after the bill; both are the same
    // on every line.
    row.put("F3", FieldType::Money, roundCents(header.received));
    row.put("F4", FieldType::Money, stored.balance);
}

// The bill's totals, on its last row only.
void putTotals(RowBuilder& row, const BillHeader& header, bool last) {
    // Rows other than the last still put both columns, as NULL, so that every row matches the
    // first row's field list.
    row.put("优惠金额", FieldType::Money, last ? QVariant(roundCents(header.discountAmount)) : QVariant());
    row.put("合计金额", FieldType::Float, last ? QVariant(roundCents(header.total)) : QVariant());
}

QString money(double value) {
    // Fixed two decimals for the summary text, e.g. 5 gives 5.00.
    return QString::number(roundCents(value), 'f', 2);
}

// The till's sale summary on its last row: quantity, amounts and, for a sale, the tender and change.
void putTillTotals(RowBuilder& row, const BillHeader& header, const PostingRule& rule, bool last) {
    const bool sale = rule.balance == BalanceRule::Sale;
    // The labels depend on whether the rule balances as a sale. For a sale with quantity 3, total
    // 10 and received 10, the text holds the quantity, due and taken parts, each with two
    // decimals, followed by the tender and change.
    QString summary =
        QStringLiteral("合计数量:") + money(header.totalQuantity) +
        (sale ? QStringLiteral("应收金额:") : QStringLiteral("应付金额:")) + money(header.total) +
        (sale ? QStringLiteral("实收金额:") : QStringLiteral("实付金额:")) + money(header.received);
    if (sale)
        summary += QStringLiteral("客户来款:") + money(header.tendered.value_or(0)) +
                   QStringLiteral("找零:") + money(header.change.value_or(0));
    const auto onLast = [last](const QVariant& v) { return last ? v : QVariant(); };
    row.put("备注1", FieldType::Text, onLast(summary));
    row.put("合计数量", FieldType::Float, onLast(header.totalQuantity));
    row.put("收付金额", FieldType::Float, onLast(roundCents(header.received)));
    // Outside a sale the tender and change columns are NULL on every row, but they are still put
    // so the columns match.
    row.put("客户来款", FieldType::Float,
            sale ? onLast(roundCents(header.tendered.value_or(0))) : QVariant());
    row.put("找零", FieldType::Float, sale ? onLast(roundCents(header.change.value_or(0))) : QVariant());
}

// Indexes into bill.lines are kept rather than copies, so order rows can number lines by their
// position in the whole bill.
QList<int> namedLines(const BillDocument& bill) {
    QList<int> named;
    for (int i = 0; i < bill.lines.size(); ++i)
        if (bill.lines.at(i).named())
            named.append(i);
    return named;
}

} // namespace

RowsToAppend historyRows(const BillDocument& bill, const PostingRule& rule, const StoredAs& stored) {
    RowsToAppend out;
    out.table = QStringLiteral("shanchaxin");
    RowBuilder row(out);
    const BillDates dates(bill.header);
    const QList<int> named = namedLines(bill);
    // With no named lines the loop never runs and named.last() is never reached; the result has
    // its table but no fields and no rows.
    for (const int i : named) {
        const BillLine& line = bill.lines.at(i);
        // Comparing with the last named index puts the totals on the last row written, even when
        // unnamed lines follow it.
        const bool last = i == named.last();
        row.startRow();
        putLine(row, line, bill.header, dates, stored);
        row.put("仓库1", FieldType::Text, bill.header.targetWarehouse);
        // A line's own card number wins over the bill's when it is not empty.
        row.put("卡号", FieldType::Text,
                line.cardNumber.isEmpty() ? bill.header.cardNumber : line.cardNumber);
        row.put("chehaoma", FieldType::Text, bill.header.carPlate);
        putTotals(row, bill.header, last);
        if (rule.tillTotals)
            putTillTotals(row, bill.header, rule, last);
    }
    return out;
}

QString interimBillNumber() {
    // A # followed by 64 random bits written as 16 zero-padded hex digits.
    return QStringLiteral("#%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

void renumberHistoryRows(PostingSql& sql, const QString& interim, const StoredAs& stored) {
    // The update is sent rather than run at once and matches on the interim number, so it rewrites
    // every history row stored under it.
    sql.send(Providers::kHistory,
             QStringLiteral("update shanchaxin set 单据号 = ?, 单号 = ?, F4 = ? where 单据号 = ?"),
             {stored.billNumber, stored.partnerNumber, stored.balance, interim});
}

RowsToAppend orderRows(const BillDocument& bill, const StoredAs& stored) {
    RowsToAppend out;
    out.table = QStringLiteral("shanding");
    RowBuilder row(out);
    const BillDates dates(bill.header);
    const QList<int> named = namedLines(bill);
    for (const int i : named) {
        row.startRow();
        putLine(row, bill.lines.at(i), bill.header, dates, stored);
        row.put("行号", FieldType::Int, qint64(i + 1));
        putTotals(row, bill.header, i == named.last());
        row.put("状态", FieldType::Text, QStringLiteral("未处理"));
    }
    return out;
}

} // namespace Rules
