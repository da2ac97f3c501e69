#pragma once
// What a number box holds: the one reading of typed numbers for every box of the programs. Blanks
// around the text are dropped; a text that is no finite number ("abc", "1.2.3", "inf", "nan") is
// refused, so that it can never reach a stored value.

#include <QString>

namespace Platform {

struct NumberText {
    enum class Kind { Empty, Number, Invalid };
    Kind kind = Kind::Empty;
    double value = 0; // the number; 0 unless kind is Number

    bool isEmpty() const { return kind == Kind::Empty; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isInvalid() const { return kind == Kind::Invalid; }
};

NumberText ReadNumberText(const QString& text);

// The text of a typed number as the number reader takes it: the full-width digits, point and minus of a
// Chinese input method read as their plain forms ("１２．５" is 12.5), blanks around it dropped.
QString PlainNumberText(const QString& text);

} // namespace Platform
