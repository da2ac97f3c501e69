/*
 * Builds the period summaries from one grouped query. kindFor picks a layout from the procedure
 * and @liexin, and the bill-type columns of that layout decide which types are fetched. The query
 * sums each key and bill type over the date range, from the history with discount shares.
 * summarise folds those result rows into one KeyRow per key, then writes the layout's columns in
 * order, keeping the keys in the order the query returned them. salesBillTypes and returnBillTypes
 * decide which types move the profit and the sign they take in 销售金额.
 */
#include "svr/procedures/summaries.h"

#include "platform/dataset/dataerror.h"
#include "rules/bills/discountshare.h"
#include "svr/procedures/datetext.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"
#include "svr/schema/sqldialect.h"

#include <QHash>

namespace Sedran {

namespace {

// One summary layout: which procedure and mode select it, what its rows are keyed by and which
// columns it returns.
struct SummaryKind {
    const char* procedure;
    const char* mode;      // nullptr: the summary given without @liexin
    const char* keySource; // SQL expression of the row key
    const char* keyColumn; // its column in the result
    bool quantities;       // bill-type columns hold quantities instead of amounts
    const char* columns;   // the result's columns in order, separated by blanks
};

const char* const kDay = "substr(日期, 1, 10)";
const char* const kMonth = "substr(日期, 1, 7)";

// A procedure's entry with a null mode is what it gives when @liexin is empty. liehui's null entry
// and its "liehui" entry have the same columns.
const SummaryKind kKinds[] = {
    {"rihui", nullptr, kDay, "日期", false,
     "日期 销售金额 批发销售单 销售单 维修单 Pos销售 Pos退货 销售退货单"},
    {"rihui", "rijin", kDay, "日期", false, "日期 进货单 进货退货单"},
    {"rihui", "shanpinhui", "名称", "名称", true,
     "名称 销售单 销售退货单 销售金额 批发销售单 维修单 Pos销售 Pos退货 日期"},
    {"monhui", nullptr, kMonth, "日期", false,
     "日期 销售金额 批发销售单 销售单 维修单 Pos销售 Pos退货 销售退货单"},
    {"monhui", "monjin", kMonth, "日期", false, "日期 进货单 进货退货单"},
    {"kehui", nullptr, "往来单位", "客户名称", false,
     "客户名称 销售单 批发销售单 维修单 Pos销售 Pos退货 销售退货单 日期"},
    {"kehui", "gonhui", "往来单位", "供应商名称", false, "供应商名称 进货单 进货退货单"},
    {"yewuhui", nullptr, "业务员", "业务员", false,
     "业务员 销售单 批发销售单 维修单 Pos销售 Pos退货 销售退货单 日期"},
    {"yewuhui", "yehui", "业务员", "业务员", false, "业务员 进货单 进货退货单 日期"},
    {"liehui", nullptr, "类别", "类别", false, "类别 销售单 批发销售单 Pos销售 Pos退货 销售退货单 毛利 日期"},
    {"liehui", "liehui", "类别", "类别", false,
     "类别 销售单 批发销售单 Pos销售 Pos退货 销售退货单 毛利 日期"},
    {"liehui", "pinhui", "品牌名", "品牌名", false,
     "品牌名 销售单 批发销售单 Pos销售 Pos退货 销售退货单 毛利 日期"},
};

const SummaryKind& kindFor(const char* procedure, const QString& mode) {
    for (const auto& k : kKinds) {
        if (qstrcmp(k.procedure, procedure) != 0)
            continue;
        // An empty mode matches only a null-mode entry. A non-empty mode is compared
        // case-insensitively, and a null mode is compared as "", which no non-empty mode equals.
        if (mode.isEmpty() ? k.mode == nullptr
                           : mode.compare(QLatin1String(k.mode ? k.mode : ""), Qt::CaseInsensitive) == 0)
            return k;
    }
    // Reached for any procedure and mode pair not in kKinds.
    throw Platform::DataError(QStringLiteral("%1: 未知的汇总方式“%2”").arg(QLatin1String(procedure), mode));
}

// The database groups bill types without regard to case; the columns carry their own spelling.
QString canonicalType(const QStringList& types, const QString& stored) {
    // Maps a stored spelling such as "POS销售" to the column's "Pos销售", so that the Sums land under
    // the key the columns read. A type that no column spells is returned as stored and is read by
    // no column.
    for (const QString& t : types)
        if (t.compare(stored, Qt::CaseInsensitive) == 0)
            return t;
    return stored;
}

// 销售金额, 毛利, 日期 and the key columns are not bill types for stockRuleFor, so only the pivoted type
// columns pass.
bool isBillType(const QString& column) {
    return stockRuleFor(column).has_value();
}

struct Sums {
    double amount = 0;
    double quantity = 0;
};

// What the lines of a key and bill type took: their amounts less their shares of their bills' 优惠,
// which a sale's profit loses and a return gives back less of, as the ledger takes the bills.
struct KeyRow {
    QHash<QString, Sums> byType;
    double profit = 0;
    QString lastDay;
};

ProcedureResult summarise(ProcedureCall& call, const char* procedure) {
    const ProcParams params(call.params);
    const SqlRunner sql(call.db);
    const SummaryKind& kind = kindFor(procedure, params.text(QStringLiteral("@liexin")));
    const QStringList columns = QString::fromUtf8(kind.columns).split(QLatin1Char(' '));
    const QString keyColumn = QString::fromUtf8(kind.keyColumn);

    // Collected in column order, one "?" each in the IN list.
    QStringList types;
    for (const QString& c : columns)
        if (isBillType(c))
            types.append(c);
    // The two range bounds are bound ahead of the type values.
    QVariantList values{rangeBound(params.text(QStringLiteral("@ri1")), false, QStringLiteral("@ri1")),
                        rangeBound(params.text(QStringLiteral("@ri2")), true, QStringLiteral("@ri2"))};
    QStringList marks;
    for (const QString& t : types) {
        values.append(t);
        marks.append(QStringLiteral("?"));
    }
    // Coalescing to '' puts the lines without a key into one group with an empty key.
    const QString key = SqlDialect::of(call.db).asColumnText(
        QStringLiteral("coalesce(%1, '')").arg(QString::fromUtf8(kind.keySource)));
    // Result columns: 0 the key, 1 the bill type, 2 the amount, 3 the quantity in base units (数量
    // times fujiashulian when that is positive), 4 the profit, 5 the latest day, and 6 the summed
    // discount share.
    QSqlQuery& q = sql.run(
        QStringLiteral("SELECT %1, 单据类型, sum(coalesce(金额, 0)), "
                       "sum(coalesce(数量, 0) * (CASE WHEN fujiashulian > 0 THEN fujiashulian ELSE 1 END)), "
                       "sum(coalesce(毛利, 0)), max(substr(日期, 1, 10)), sum(优惠分摊) FROM %3 "
                       "WHERE 单据类型 IN (%2) GROUP BY 1, 2 ORDER BY 1")
            .arg(key, marks.join(QStringLiteral(", ")),
                 Rules::historyWithDiscountShares(QStringLiteral("s"))),
        values);

    QStringList keys;
    QHash<QString, KeyRow> rows;
    while (q.next()) {
        const QString k = q.value(0).toString();
        // keys records each key the first time it appears, so the output follows the query's ORDER
        // BY instead of the hash order.
        if (!rows.contains(k))
            keys.append(k);
        KeyRow& row = rows[k];
        const QString type = canonicalType(types, q.value(1).toString());
        Sums& sums = row.byType[type];
        const double discount = q.value(6).toDouble();
        // The amount is stored net of the discount share of its lines.
        sums.amount += q.value(2).toDouble() - discount;
        sums.quantity += q.value(3).toDouble();
        row.profit += q.value(4).toDouble();
        // Only sales-side types change the profit by their discount: a return adds it back and
        // every other sales type loses it. Purchase types keep the profit as the query summed it.
        if (salesBillTypes().contains(type))
            row.profit += returnBillTypes().contains(type) ? discount : -discount;
        // The dates are yyyy-MM-dd texts, so comparing them as text gives the latest day, and the
        // empty starting value loses to any day.
        row.lastDay = std::max(row.lastDay, q.value(5).toString());
    }

    ProcedureResult result;
    for (const QString& c : columns) {
        // Only the key column and 日期 are text; every other column is a number.
        const bool text = c == keyColumn || c == QStringLiteral("日期");
        result.rows.fields.append({c, text ? Platform::FieldType::Text : Platform::FieldType::Float, 0});
    }
    for (const QString& k : keys) {
        const KeyRow& row = rows[k];
        QVariantList out;
        for (const QString& c : columns) {
            if (c == keyColumn)
                out.append(k);
            else if (c == QStringLiteral("日期"))
                out.append(row.lastDay);
            else if (c == QStringLiteral("毛利"))
                out.append(roundCents(row.profit));
            else if (c == QStringLiteral("销售金额")) {
                // Returns count against sales. For example, 销售单 100 and 销售退货单 20 give 80.
                double net = 0;
                for (const QString& t : types)
                    net += (returnBillTypes().contains(t) ? -1 : 1) * row.byType.value(t).amount;
                out.append(roundCents(net));
            } else {
                // value() yields zero Sums for a type the key had no lines of.
                const Sums sums = row.byType.value(c);
                // The shanpinhui layout reports quantities, so it rounds with roundMoney instead
                // of rounding to cents.
                out.append(kind.quantities ? roundMoney(sums.quantity) : roundCents(sums.amount));
            }
        }
        result.rows.rows.append(out);
    }
    return result;
}

} // namespace

// Includes the two return types, since returns also move the profit by their discount.
const QStringList& salesBillTypes() {
    static const QStringList types{QStringLiteral("销售单"),     QStringLiteral("批发销售单"),
                                   QStringLiteral("维修单"),     QStringLiteral("Pos销售"),
                                   QStringLiteral("销售退货单"), QStringLiteral("Pos退货")};
    return types;
}

const QStringList& returnBillTypes() {
    static const QStringList types{QStringLiteral("销售退货单"), QStringLiteral("Pos退货")};
    return types;
}

// Each entry point passes its own name, which must match a procedure in kKinds.
ProcedureResult rihui(ProcedureCall& call) {
    return summarise(call, "rihui");
}
ProcedureResult monhui(ProcedureCall& call) {
    return summarise(call, "monhui");
}
ProcedureResult kehui(ProcedureCall& call) {
    return summarise(call, "kehui");
}
ProcedureResult yewuhui(ProcedureCall& call) {
    return summarise(call, "yewuhui");
}
ProcedureResult liehui(ProcedureCall& call) {
    return summarise(call, "liehui");
}

} // namespace Sedran
