#include "platform/dataset/decimalround.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace Platform {

namespace {

constexpr int kSignificantDigits = 15;
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

int placesWithin(int decimals) {
    return std::clamp(decimals, 0, kSignificantDigits);
}

// |value| as 15 significant digits times a power of ten.
struct Decimal15 {
    std::uint64_t digits = 0;
    int exponent = 0;
};

Decimal15 decimal15Of(double magnitude) {
    // "d.dddddddddddddde±xx", in the C locale whatever the program's.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                                       kSignificantDigits - 1);
    Decimal15 d;
    const char* p = text;
    for (; p != written.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.digits = d.digits * 10 + std::uint64_t(*p - '0');
    int power = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, power);
    d.exponent = power - (kSignificantDigits - 1);
    return d;
}

// The value times 10^decimals, rounded half away from zero: the digits of a whole number. `exact` tells
// that the 15 digits reach no further than those places, so nothing was rounded.
struct Scaled {
    std::string digits;
    std::uint64_t whole = 0; // the same number, when not exact (it is below 10^16 then)
    bool exact = false;
};

Scaled scaledDigits(double magnitude, int decimals) {
    const Decimal15 d = decimal15Of(magnitude);
    const int dropped = -d.exponent - decimals;
    Scaled s;
    if (dropped <= 0) {
        s.exact = true;
        s.digits = std::to_string(d.digits) + std::string(std::size_t(-dropped), '0');
        return s;
    }
    if (dropped <= kSignificantDigits) {
        const auto unit = std::uint64_t(kPowersOfTen[dropped]);
        s.whole = d.digits / unit + (d.digits % unit * 2 >= unit ? 1 : 0);
    }
    s.digits = std::to_string(s.whole);
    return s;
}

} // namespace

double roundDecimal(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    const int places = placesWithin(decimals);
    const double scale = kPowersOfTen[places];
    // Where the value lies clearly off a half, the product tells the direction as the decimal value does:
    // below 10^9 the two differ by far less than the margin.
    const double scaled = std::abs(value) * scale;
    if (scaled < 1e9) {
        const double whole = std::floor(scaled);
        const double rest = scaled - whole;
        if (std::abs(rest - 0.5) > 1e-3) {
            const double rounded = rest > 0.5 ? whole + 1 : whole;
            return rounded == 0 ? 0.0 : std::copysign(rounded / scale, value);
        }
    }
    const Scaled s = scaledDigits(std::abs(value), places);
    if (s.exact)
        return value;
    return s.whole == 0 ? 0.0 : std::copysign(double(s.whole) / scale, value);
}

RoundedDigits roundedDigits(double value, int decimals) {
    const int places = placesWithin(decimals);
    std::string digits = scaledDigits(std::abs(value), places).digits;
    if (digits.size() < std::size_t(places) + 1)
        digits.insert(0, std::size_t(places) + 1 - digits.size(), '0');
    const std::size_t point = digits.size() - std::size_t(places);
    return {QString::fromLatin1(digits.data(), qsizetype(point)),
            QString::fromLatin1(digits.data() + point, qsizetype(places))};
}

} // namespace Platform
