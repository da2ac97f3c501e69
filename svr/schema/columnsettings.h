#pragma once
// The column settings (`xianshi` rows) that a new database starts with: for each list window and
// each bill kind, one row per column of its grid, in the grid's order.

#include <QList>
#include <QString>

namespace Sedran {

struct ColumnSetting {
    QString window;       // 表名
    QString field;        // 字段名, as the window names it (an alias where the window has one)
    int width = 10;       // 宽度, in characters
    int order = 0;        // 编号
    bool printed = false; // 打印: the bill printout prints the column
    bool numeric = false; // 数值: printed as a number
};

QList<ColumnSetting> defaultColumnSettings();

} // namespace Sedran
