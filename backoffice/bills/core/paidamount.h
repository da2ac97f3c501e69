#pragma once
// The amount received or paid on a bill (实收金额, 实付金额): the bill window proposes the total whenever the
// total changes, and an amount typed over it stands until a posted line or the discount change the total
// again. A line still being edited moves the total at once but holds a typed amount until it is posted:
// the click on 保存 that ends its cell must not put the total in place of the 0 of a sale on credit. The
// save stores the amount the box shows when 保存 is pressed: 0 on a sale on credit, part of the total on a
// part payment; what is not paid stays owed in the partner's balance.

#include <QString>
#include <optional>

namespace Kavrel {

class PaidAmount {
public:
    // The totals were recomputed from the old total to the new one (both as the footer shows them): the
    // text the box is to show, or none to leave what it shows. A proposed amount follows the total; a
    // typed one gives way only to a total that changed, and not while it is held: a change while held
    // counts at the next recomputation that is not.
    std::optional<QString> Recomputed(const QString& oldTotal, const QString& newTotal);

    // The person typed into the box: the amount stands against the total as it is now.
    void Typed() {
        m_typed = true;
        m_totalMovedWhileHeld = false;
    }
    // A new bill: the next total is proposed.
    void Reset() {
        m_typed = false;
        m_totalMovedWhileHeld = false;
    }
    bool IsTyped() const { return m_typed; }

    // While a line is being edited, and while the save posts it, a typed amount stays what it is.
    bool held = false;

private:
    bool m_typed = false;
    bool m_totalMovedWhileHeld = false;
};

// The amount as the save takes it: a blank box reads 0. A text that is no number, or a negative amount,
// gets the message to show, in the words of the box's label ("实收金额输入不正确，请重输。").
struct PaidAmountReading {
    std::optional<double> amount;
    QString refusal;
};
PaidAmountReading ReadPaidAmount(const QString& label, const QString& text);

} // namespace Kavrel
