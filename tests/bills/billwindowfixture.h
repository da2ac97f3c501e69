#pragma once
// What the bill window's tests share: the back office's main window on a live server (MasterFixture),
// working in a folder of the test's own, where the window keeps its settings file; the bill window TForm9
// opened as the menu opens it and closed unsaved after each case; and, before each case, the rows that
// saves write put back, so that no case sees what an earlier one stored and the cases run in any order.

#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "tests/masterdata/masterfixture.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

struct BillWindowFixture {
    MasterFixture fx;
    QTemporaryDir workDir;
    QString startDir; // where the test started: its pictures go there
    QPointer<Kavrel::TForm9> window;
    QVariantList counters; // the bill counters i1 to i16 as the database began

    // The main window on a live server, logged in as 管理员, shown and active. False when it did not come up.
    bool startBillWindows(const QString& name) {
        startDir = QDir::currentPath();
        QDir::setCurrent(workDir.path());
        if (!fx.start(name))
            return false;
        fx.form->SetCurrentOperator(QStringLiteral("管理员"));
        fx.form->show();
        QSqlQuery row = fx.sql(QStringLiteral("select %1 from baobiao").arg(counterColumns().join(u", ")));
        if (!row.next())
            return false;
        for (int i = 0; i < 16; ++i)
            counters << row.value(i);
        return QTest::qWaitForWindowActive(fx.form.get());
    }
    void stopBillWindows() {
        fx.stop();
        if (!startDir.isEmpty())
            QDir::setCurrent(startDir);
    }

    // Before each case: no goods, stock, bill lines, orders, ledgers, day sums, tracked prices, stored save
    // attempts or member cards; the bill counters as the database began; of the partners only the supplier
    // 可口公司 (G1), owing nothing. The case's own goods and customers follow.
    void clearTrade() {
        for (const char* table :
             {"kuchun", "fact_kuchun", "shanchaxin", "shanding", "kehumin", "gonyinshanmin", "kehuchaxin",
              "jiege", "vipcard", "vipminxi", "neibuzenyuan", "gonyinshan", "baocun"})
            fx.sql(QStringLiteral("delete from ") + QString::fromUtf8(table));
        QStringList assignments;
        for (const QString& column : counterColumns())
            assignments << column + QStringLiteral(" = ?");
        fx.sql(QStringLiteral("update baobiao set ") + assignments.join(u", "), counters);
        fx.sql(QStringLiteral("insert into gonyinshan (供应商编号, 供应商名称, 拼音码, 供应商单号) "
                              "values ('G1', '可口公司', 'kk', 0)"));
        fx.form->FormModeTag = 0;
    }

    // The bill window of the bill type `code`, opened as the menu opens it.
    Kavrel::TForm9* open(int code) {
        fx.form->FormModeTag = code;
        window = qobject_cast<Kavrel::TForm9*>(Kavrel::CreateChild(*fx.form, QStringLiteral("TForm9")));
        return window;
    }
    Platform::ClientDataSet& lines() { return *window->ClientDataSet1; }

    // After each case: the window left open closed, what it held unsaved dropped.
    void closeBillWindow() {
        if (window) {
            lines().CancelUpdates();
            window->FormClose();
            delete window->parentWidget();
        }
        fx.form->FormModeTag = 0;
    }

private:
    static QStringList counterColumns() {
        QStringList columns;
        for (int i = 1; i <= 16; ++i)
            columns << QStringLiteral("i%1").arg(i);
        return columns;
    }
};
