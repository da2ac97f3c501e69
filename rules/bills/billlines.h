#pragma once
// The bill window's lines: the line record (linerecord.h) as the bill window holds it, its calculated
// fields, and how each line field reacts to a change of its value, typed or written by code.
// Reactions that need the window (a goods look-up, the tracked price, a message) are hooks; the
// arithmetic is linearithmetic.h. The flags that keep the chains of reactions apart are set for the
// length of a scope (FlagScope), so an error can never leave one on.

#include "rules/bills/billdocument.h"
#include "rules/bills/billtypes.h"

#include <QHash>
#include <QString>
#include <functional>

namespace Platform {
class ClientDataSet;
class Field;
} // namespace Platform

namespace Rules {

// Sets a flag for the length of a scope and restores what it held before.
template <class T> class FlagScope {
public:
    FlagScope(T& flag, T value) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    T& m_flag;
    T m_old;
};

// LineFillFlag: what the unit reaction may do while a line is filled.
enum class LineFill {
    Idle,        // 读取追踪价: unit changes re-price the line
    Filling,     // 不读取追踪价: the add-line routine writes the line; unit changes do nothing
    UnitPricing, // 单位追踪 / 取消单位追踪: the unit reaction itself runs
};

struct BillLineHooks {
    std::function<void(const QString& code)> codeTyped; // 编号 changed outside a fill: look the goods up
    std::function<void()> nameChanged;                  // 名称: ReadTrackedPrice
    std::function<void()> trackedPriceChanged;          // WriteTrackedPrice: 追踪, or 单价 while tracked
    std::function<void()> unitChanged;                  // 单位, while unit changes may re-price
    std::function<void()> sizeRefused; // 码数 outside 34..44; the line's edit was cancelled
    // The current line's quantity or amount changed, or its edit was given up, posted or not: the totals
    // read the line being edited where it stands, so they need not wait for it to be posted.
    std::function<void()> figuresChanged;
};

inline const QString kTracked = QStringLiteral("是");
inline const QString kNotTracked = QStringLiteral("否");

class BillLines {
public:
    // Declares the fields on the closed dataset and attaches the calculated fields and the reactions.
    explicit BillLines(Platform::ClientDataSet& lines);

    Platform::ClientDataSet& DataSet() const { return m_lines; }

    // The bill type decides the gross profit, the labels and which fields are shown; nullptr: untyped.
    void SetBillType(const BillType* type);
    const BillType* Type() const { return m_type; }

    // CalcLineAmount on the current line: mode 0 the amount from quantity, discount and price; mode 1 the
    // price from the amount (nothing for a quantity of 0).
    void CalcLineAmount(int mode);
    // Gives up the current line's edit (a refused size or unit), its figures going back with it.
    void CancelLine();

    BillLineHooks hooks;
    bool codeChangeGuard = false;  // CodeChangeGuard: 编号 changes look nothing up
    bool unitChangeEnabled = true; // UnitChangeEnabled: off while a stored bill is loaded
    bool amountEntryGuard = false; // AmountEntryGuard: the amount is being written by the arithmetic
    LineFill lineFill = LineFill::Idle;

private:
    void react(const QString& field, std::function<void(Platform::Field&)> reaction);
    void unitReaction();

    Platform::ClientDataSet& m_lines;
    const BillType* m_type = nullptr;
};

// The lines as the save takes them, in grid order, blank lines included; the current line stays. Throws
// DataError when the dataset lacks a field of the line record, with lines or without.
QList<BillLine> ReadBillLines(Platform::ClientDataSet& lines);

// After a stock-take's save: each line's 帐面数量 as the save read it (`saved`: the lines ReadBillLines gave,
// in the same order).
void WriteBookQuantities(Platform::ClientDataSet& lines, const QList<BillLine>& saved);

// Column titles of the column settings -> line fields: the bill window's rows name some fields by the
// title a bill type gives them (数量, 零售价, 销价1, ...).
QHash<QString, QString> BillLineColumnAliases();

// Valid sizes 码数 34 to 44 (the goods' size columns 码34 to 码44).
bool ValidSize(const QVariant& size);

} // namespace Rules
