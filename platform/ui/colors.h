#pragma once
// Colours as the windows give them: one number, red in the low byte, blue in the high byte
// (10274786 is red 226, green 199, blue 156).

#include <QColor>
#include <functional>

namespace Platform {

constexpr QColor colorFromValue(int value) {
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// The shading of odd or flagged rows of the list windows.
constexpr int kRowShadeValue = 10274786;

// A row-colour callback for DBGrid::setRowColor that tints the rows with an odd record number (the first,
// third, ... row: row index 0, 2, ...).
inline std::function<QColor(int)> oddRowShading(QColor color = colorFromValue(kRowShadeValue)) {
    return [color](int row) { return row % 2 == 0 ? color : QColor(); };
}

} // namespace Platform
