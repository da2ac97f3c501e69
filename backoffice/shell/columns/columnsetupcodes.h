#pragma once
// ColumnSetupCode: the FormModeTag value a list window writes before it opens the column-settings
// dialog. Each code names the window class that opened it, the 表名 of its rows in `xianshi` and the
// window's handler that re-applies its settings (its ApplyColumnSettings).

#include <QList>
#include <QString>

namespace Kavrel {

struct ColumnSetupCode {
    int code = 0;
    QString windowClass; // "TForm26", as registered in the WindowRegistry
    QString title;       // 表名; empty for the bill window, whose title follows its bill type
    QString handler;     // the window's slot called back on 确定: "Button2Click", "Button12Click"
};

// Every code in the order the dialog tests them.
const QList<ColumnSetupCode>& ColumnSetupCodes();
// The entry of that code, or null.
const ColumnSetupCode* FindColumnSetupCode(int code);

} // namespace Kavrel
