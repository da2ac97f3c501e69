#pragma once
// A bill's 优惠 is stored once, on the row of its last line (postingrows.h); the money a line brought is its
// 金额 less its share of that 优惠. The shares are taken in proportion to the lines' 金额, in cents, and
// rounded so that a bill's shares add up to its 优惠 to the cent.

#include <QString>

namespace Rules {

// A derived table (SQL on SQLite and PostgreSQL) of the history rows (shanchaxin) whose 日期 lies between
// two bound values, the text's only two `?`, each row with 优惠分摊: its share of its bill's 优惠 in
// money, 0.00 for a bill without one. Line i of a bill gets round(优惠 × Σ金额[1..i] / Σ金额) less the same
// of the lines before it, all in cents, so the shares add up to the 优惠; a bill whose lines come to
// nothing shares nothing. Every line of a bill carries the bill's day, so the days cut no bill apart.
QString historyWithDiscountShares(const QString& alias);

} // namespace Rules
