#pragma once
// The tender of a sale: what the customer hands over against the amount due, the change, the amount taken
// (the amount due, or the tender when it falls short), and whether a shortfall may be posted. Amounts are
// taken to the cent.

#include <QString>
#include <Qt>

namespace Tolvin {

inline const QString kShortfallNote = QStringLiteral("客户来款不足");
inline const QString kShortfallRefused = QStringLiteral("客户来款不足。不能过帐。");
inline const QString kShortfallQuestion = QStringLiteral("客户来款不足。确实要过帐打印吗?");

struct Tender {
    QString tendered;  // the tender, "0.00"
    QString change;    // tender − due, "0.00"; negative on a shortfall
    QString taken;     // 实收金额: the due, or the tender on a shortfall
    double difference; // tender − due

    bool shortfall() const { return difference < 0; }
};

// An amount box's text to the cent; DataError naming the box (`what`) when it holds no number.
double ReadAmount(const QString& text, const QString& what);

// Throws DataError with a clear message when the due or the tender is no number.
Tender ComputeTender(const QString& dueText, const QString& tenderText);

enum class ShortfallVerdict {
    Covered, // no shortfall: post
    Refused, // 1.00 or more short without the right 允许欠款: nothing is posted
    Ask,     // short by less than 1.00, or the cashier may sell on credit: post when the cashier confirms
};

ShortfallVerdict JudgeShortfall(const Tender& tender, bool maySellOnCredit);

// Whether a key reaches an amount box (tender, amount paid out, amount handed in): of the keys that type a
// character only digits, "-" and "." do; the editing keys and shortcuts, which type none, all reach it
// (Backspace, Delete, Ctrl+A to select what the box holds).
bool IsAmountKey(int key, const QString& text, Qt::KeyboardModifiers modifiers);

} // namespace Tolvin
