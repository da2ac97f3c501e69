#pragma once
// The amount received or paid on a bill (实收金额, 实付金额): the bill window proposes the total whenever the
// total changes, and an amount typed over it stands until the total changes again: a line added, edited
// (quantity, price, discount, unit, amount) or deleted, or the discount amount. The save stores the amount
// the box shows: 0 on a sale on credit, part of the total on a part payment; what is not paid stays owed in
// the partner's balance.
//
// A click on 保存 takes the focus from a cell still being typed into, which writes it: a total that
// changes so is not put in place of a typed amount behind the clerk's back, nor is the typed amount stored
// against it. The amount is held while the focus sits on no input (`held`), and the save, finding that
// the total moved meanwhile, proposes the new total and shows it to the clerk before it stores anything
// (PaidAmountGaveWayMessage).

#include <QString>
#include <optional>

namespace Kavrel {

class PaidAmount {
public:
    // The totals were recomputed from the old total to the new one (both as the footer shows them): the
    // text the box is to show, or none to leave what it shows. A proposed amount follows every total; a
    // typed one stands while the total stays, and while it is held; a change while held counts at the next
    // recomputation that is not.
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

    // While the focus is on no input of the window (a button was clicked), a typed amount stays what it is.
    bool held = false;

private:
    bool m_typed = false;
    bool m_totalMovedWhileHeld = false;
};

// Said when the save found the total changed under a typed amount and proposed it in its place:
// "合计金额已变为 63.60，实收金额已随之改为 63.60，请核对后再保存。"
QString PaidAmountGaveWayMessage(const QString& label, const QString& total);

// The amount as the save takes it: a blank box reads 0. A text that is no number, or a negative amount
// typed, gets the message to show, in the words of the box's label ("实收金额输入不正确，请重输。"). The
// amount the window proposed (the bill's total, `proposed`) is never refused: a return whose lines come
// to less than nothing proposes a negative amount.
struct PaidAmountReading {
    std::optional<double> amount;
    QString refusal;
};
PaidAmountReading ReadPaidAmount(const QString& label, const QString& text, bool proposed = false);

} // namespace Kavrel
