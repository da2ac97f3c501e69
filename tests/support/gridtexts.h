#pragma once
// What a grid shows, read the way a user reads it: for window tests that compare columns.

#include "platform/ui/dbgrid.h"

#include <QHeaderView>
#include <QStringList>
#include <QStyle>

namespace TestSupport {

// The grid's column titles from left to right.
inline QStringList gridTitles(const Platform::DBGrid& grid) {
    QStringList titles;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        titles << grid.model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// Whether the cell's text stands whole in its column, the frame's margins aside: a cut one ends in "...".
inline bool cellShownWhole(const Platform::DBGrid& grid, int row, int column) {
    const QString text = grid.model()->index(row, column).data().toString();
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    return grid.fontMetrics().horizontalAdvance(text) + margins <=
           grid.horizontalHeader()->sectionSize(column);
}

} // namespace TestSupport
