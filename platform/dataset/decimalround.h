#pragma once
// The one rounding of amounts, prices and quantities: half away from zero, on the decimal value the double
// stands for. A double holds 15 significant decimal digits for certain: a value typed or stored with no
// more reads back the same at 15 digits, and the error a product or a sum makes lies beyond them. So the
// value is taken to 15 significant digits and rounded there: 1.005, held as 1.00499999999999989..., rounds
// to 1.01 as written, 0.285 × 3 (0.85499999999999998...) to 0.86 as a person reckons it, -2.675 to -2.68.
// The databases round a numeric the same way (PostgreSQL reads a double as a numeric to 15 digits), and so
// do the pictures of formatFloat.

#include <QString>

namespace Platform {

// The value to `decimals` places (0 to 15); 0 is never negative, and a value whose 15 digits reach no
// further comes back as it was.
double roundDecimal(double value, int decimals);
// An amount as it is shown and stored: to the cent.
inline double roundCents(double value) {
    return roundDecimal(value, 2);
}
// A money column's value (decimal with four fraction digits): a price, an average cost.
inline double roundMoney(double value) {
    return roundDecimal(value, 4);
}

// |value| to `decimals` places as digits: the whole part without leading zeros ("0" for none) and exactly
// `decimals` fraction digits. Finite values only.
struct RoundedDigits {
    QString whole;
    QString fraction;
};
RoundedDigits roundedDigits(double value, int decimals);

} // namespace Platform
