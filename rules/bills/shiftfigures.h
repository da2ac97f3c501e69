#pragma once
// What a cashier owes at the hand-over of his shift (应交金额): the money his till took, less the money it
// paid out, plus the cash the drawer held when the shift began; and what he handed in short of it
// (欠交金额). The till shows it, the server stores it with the hand-over and the shift inquiry shows it for
// a shift still open: one figure, to the cent.

#include "rules/bills/postingvalues.h"

namespace Rules {

inline double ShiftAmountDue(double received, double paidOut, double drawer) {
    return roundCents(received - paidOut + drawer);
}

inline double ShiftShortfall(double due, double handedIn) {
    return roundCents(due - handedIn);
}

} // namespace Rules
