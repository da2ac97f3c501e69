#pragma once
// The lines every path must reckon alike: each amount rounded half away from zero on its decimal value,
// where the double it is held in lies just below the half (1.005 is 1.00499999...), and the returns' amounts
// below 0 to the same cent on the other side.

#include <QList>
#include <QString>
#include <QTest>

namespace Figures {

struct RoundingCase {
    const char* name;
    double quantity;
    double price;
    double discount;    // 折扣 in percent, 0 for none
    const char* amount; // 金额 as every path shows it
    const char* profit; // 毛利 of a sale at a cost of 1.00 the unit (of a return for a quantity below 0)
};

inline const QList<RoundingCase>& RoundingCases() {
    static const QList<RoundingCase> cases{
        {"0.5 × 2.01", 0.5, 2.01, 0, "1.01", "0.51"},
        {"1 × 1.005", 1, 1.005, 0, "1.01", "0.01"},
        {"1 × 2.675", 1, 2.675, 0, "2.68", "1.68"},
        {"3 × 0.285", 3, 0.285, 0, "0.86", "-2.15"},
        {"7 × 1.115", 7, 1.115, 0, "7.81", "0.81"},
        {"3 × 1.17 at 95%", 3, 1.17, 95, "3.33", "0.33"},
        {"a return of -3 × 0.285", -3, 0.285, 0, "-0.86", "-2.15"},
        {"a return of -1 × 2.675", -1, 2.675, 0, "-2.68", "1.68"},
    };
    return cases;
}

// A test's data: the columns quantity, price, discount, amount and profit, and a row for each case (those
// below 0, the returns', only where `returns`).
inline void addRoundingRows(bool returns) {
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("profit");
    for (const RoundingCase& c : RoundingCases())
        if (returns || c.quantity > 0)
            QTest::newRow(c.name) << c.quantity << c.price << c.discount << QString::fromUtf8(c.amount)
                                  << QString::fromUtf8(c.profit);
}

} // namespace Figures
