#include "rules/bills/discountshare.h"

namespace Rules {

QString historyWithDiscountShares(const QString& alias) {
    // Whole cents in bigint, so that both databases divide as integers and round alike. The running sum
    // goes by 金额, 编号 and 名称: lines alike in all three are alike in every figure that groups them, so
    // which of them takes a rounding cent changes no sum.
    static const QString text = QStringLiteral(
        "(SELECT c.*, CASE WHEN c.kv_bill_cents = 0 THEN 0 ELSE CAST("
        "((2 * c.kv_off_cents * c.kv_run_cents + c.kv_bill_cents) / (2 * c.kv_bill_cents) - "
        "(2 * c.kv_off_cents * (c.kv_run_cents - c.kv_cents) + c.kv_bill_cents) / (2 * c.kv_bill_cents)) "
        "AS double precision) / 100 END AS 优惠分摊 "
        "FROM (SELECT h.*, CAST(round(coalesce(h.金额, 0) * 100) AS bigint) AS kv_cents, "
        "CAST(sum(CAST(round(coalesce(h.金额, 0) * 100) AS bigint)) OVER (PARTITION BY h.单据类型, h.单据号) "
        "AS bigint) AS kv_bill_cents, "
        "CAST(sum(CAST(round(coalesce(h.金额, 0) * 100) AS bigint)) OVER (PARTITION BY h.单据类型, h.单据号 "
        "ORDER BY h.金额, h.编号, h.名称 ROWS UNBOUNDED PRECEDING) AS bigint) AS kv_run_cents, "
        "CAST(round(coalesce(max(h.优惠金额) OVER (PARTITION BY h.单据类型, h.单据号), 0) * 100) AS bigint) "
        "AS kv_off_cents "
        "FROM shanchaxin h WHERE h.日期 >= ? AND h.日期 <= ?) c) ");
    return text + alias;
}

} // namespace Rules
