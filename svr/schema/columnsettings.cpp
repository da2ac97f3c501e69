/*
 * Expands each window's blank-separated column list into one ColumnSetting per column, numbered
 * from 1 in list order. Width, printing and numeric keep their defaults.
 */
#include "svr/schema/columnsettings.h"

#include <QStringList>

namespace Sedran {

namespace {

struct WindowColumns {
    const char* window;
    const char* fields; // blank-separated
};

const WindowColumns kWindows[] = {
    {"供应商资料表", "编号 供应商名称 联系电话 手机 地址 进货金额 进货退货 实付金额 上欠数 累计结欠 备注"},
    {"客户资料表", "编号 客户名称 电话 手机 地址 销售金额 销售退货 实收金额 上欠数 累计结欠 收款期限 备注"},
};

} // namespace

QList<ColumnSetting> defaultColumnSettings() {
    QList<ColumnSetting> rows;
    for (const WindowColumns& w : kWindows) {
        // Skipping empty parts keeps a doubled blank from making an empty column.
        const QStringList fields = QString::fromUtf8(w.fields).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            ColumnSetting s;
            s.window = QString::fromUtf8(w.window);
            s.field = fields[i];
            s.order = int(i + 1);
            rows << s;
        }
    }
    return rows;
}

} // namespace Sedran
