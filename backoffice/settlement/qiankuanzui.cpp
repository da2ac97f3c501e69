/*
 * Sets up the overdue-customer list on the shared master-list window. The configuration names the
 * customer provider, the neibuzenyuan table, the columns and the printout of five money totals,
 * and the constructor hides the edit buttons before handing it to Setup. Search is the only path
 * for data. The first call runs OverdueQuery for the present moment and marks the window opened;
 * every later call runs OverdueSearchQuery with Edit1's text. Form52 reaches the open window
 * through the window registry that the constructor tracks it in.
 */
#include "backoffice/settlement/qiankuanzui.h"

#include "backoffice/settlement/core/overduebalances.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace Kavrel {

using namespace Platform;

namespace {

// A static object whose construction, at program start, registers TForm52 with the window
// registry.
const WindowRegistration<TForm52> qiankuanzuiRegistration;

QList<ListField> overdueFields() {
    // The same 0.00 text goes to every amount column and to 折扣.
    const QString money = QStringLiteral("0.00");
    // A visible text column: stored size first, then display width.
    const auto text = [](const char* name, const char* label, int size, int width) {
        return ListField(QString::fromUtf8(name), QString::fromUtf8(label), FieldType::Text, size, width);
    };
    // A money column of display width 10 with no stored size; F1 to F5 are all built this way.
    const auto amount = [&money](const char* name, const char* label) {
        return ListField(QString::fromUtf8(name), QString::fromUtf8(label), FieldType::Money, 0, 10, true,
                         money);
    };
    return {
        {QStringLiteral("huankuanriqi"), QStringLiteral("收款期限"), FieldType::DateTime, 0, 15, true,
         Platform::kShortDateFormat},
        text("编号", "编号", 20, 12),
        text("姓名", "客户名称", 20, 12),
        amount("F1", "销售金额"),
        amount("F2", "销退金额"),
        amount("F3", "实收金额"),
        amount("F4", "上欠数"),
        amount("F5", "累计结欠"),
        text("职务", "职务", 20, 18),
        text("电话", "电话", 20, 15),
        text("手机", "手机", 30, 15),
        text("地址", "地址", 50, 20),
        text("店名", "店名", 50, 20),
        text("QQ", "QQ", 50, 12),
        text("Email", "Email", 50, 20),
        text("邮编", "邮编", 15, 15),
        {QStringLiteral("折扣"), {}, FieldType::Float, 0, 0, false, money},
        {QStringLiteral("是否操作员"), {}, FieldType::Bool, 0, 0, false},
        text("销价类型", "销价类型", 10, 10),
        text("传真", "传真", 20, 20),
        text("开户行", "开户行", 20, 20),
        text("银行帐户", "银行帐户", 30, 30),
        text("税务登记号", "税务登记号", 30, 30),
        text("营业执照号", "营业执照号", 50, 50),
        text("备注", "备注", 80, 36),
    };
}

} // namespace

MasterListConfig OverdueListConfig() {
    MasterListConfig config;
    config.caption = QStringLiteral("客户欠款追缴");
    config.provider = Rules::Providers::kCustomers;
    config.table = QStringLiteral("neibuzenyuan");
    config.fields = overdueFields();
    // One mode, so that the search box shows; the window builds its own statement.
    config.searchModes = {{QStringLiteral("编号名称"), {QStringLiteral("编号"), QStringLiteral("姓名")}}};
    config.searchLabel = QStringLiteral("编号名称查询：");
    config.titleAliases = CustomerColumnAliases();
    config.columnSetupCode = 910;
    config.columnTitle = QStringLiteral("客户欠款追缴表");
    config.printout = {QStringLiteral("客户欠款追缴表"),
                       {QStringLiteral("销售金额"), QStringLiteral("销退金额"), QStringLiteral("实收金额"),
                        QStringLiteral("上欠数"), QStringLiteral("累计结欠")},
                       true};
    config.titleSorts = false;
    // No row colouring for this list.
    config.rowColor = nullptr;
    return config;
}

TForm52::TForm52() {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form52"));
    Label1 = named(SearchLabel, "Label1");
    // The five edit buttons are hidden before Setup runs, so the list offers no way to change a
    // row.
    for (QToolButton* edit : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        edit->hide();
    Setup(OverdueListConfig());
}

void TForm52::Search() {
    const QDateTime now = QDateTime::currentDateTime();
    // The first call ignores Edit1 and lists every overdue customer. m_opened is set only after
    // the query is opened, so the unfiltered query runs once for each window.
    OpenQuery(*ClientDataSet1, m_opened ? OverdueSearchQuery(Edit1->text(), now) : OverdueQuery(now));
    m_opened = true;
}

TForm52* Form52() {
    return WindowRegistry::Current<TForm52>();
}

} // namespace Kavrel
