#pragma once
// What a grid shows, read the way a user reads it: for window tests that compare columns.

#include "platform/ui/dbgrid.h"

#include <QStringList>

namespace TestSupport {

// The grid's column titles from left to right.
inline QStringList gridTitles(const Platform::DBGrid& grid) {
    QStringList titles;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        titles << grid.model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

} // namespace TestSupport
