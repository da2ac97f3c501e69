#pragma once
// What the bill inquiry shows of its rows: the sums in its status bar, and which rows are tinted so
// that the lines of one bill share a colour. The order inquiry tints its processed orders.

#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

struct InquiryTotals {
    double quantity = 0; // Σ数量
    double amount = 0;   // Σ金额
    double profit = 0;   // Σ毛利
    int rows = 0;
};

// The sums over every row; the current row stays where it was.
InquiryTotals inquiryTotals(Platform::ClientDataSet& rows);

// The six status panels: "合计数量：" (whole), "合计金额：", "合计毛利：" ("0.00"), two empty, "REC：".
QStringList totalsPanels(const InquiryTotals& totals);

// A bill line is tinted when its bill's counter is odd: the partner's running number 单号, or, while a
// partner is typed (blanks count), the bill number after its date and prefix (its first ten characters).
// A counter that is empty or no number counts as 0.
bool billRowTinted(const QString& partnerTyped, const QString& partnerNumber, const QString& billNumber);

// An order line is tinted unless its order is still "未处理" (blanks after it aside).
bool orderRowTinted(const QString& state);

} // namespace Kavrel
