/*
 * Lists the lines of income and expense bills between the two range dates, filtered by a text the
 * item contains. The constructor builds the line dataset for the IncomeExpenses cash-detail list
 * and a one-box filter panel. It then shows the list and runs the first query at once.
 */
#include "backoffice/settlement/shouzhiminxi.h"

#include "backoffice/settlement/core/cashdetail.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/waitcursor.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace Kavrel {

using namespace Platform;

namespace {

const WindowRegistration<TForm50> shouzhiminxiRegistration;

// As in TForm49, riqi is the shown date and 日期 stays hidden. Here 客户名 holds the type, titled 收支类型,
// and 客户单号 is hidden.
QList<ListField> incomeLineFields() {
    // Every text column has size 50 and is visible unless the last argument says otherwise.
    const auto text = [](const char* name, const char* label, int width, bool visible = true) {
        return ListField(QString::fromUtf8(name), QString::fromUtf8(label), FieldType::Text, 50, width,
                         visible);
    };
    return {
        {QStringLiteral("riqi"), QStringLiteral("日期"), FieldType::Text, 20, 11, true, {}, true},
        text("日期", "日期", 11, false),
        text("单号", "单号", 16),
        text("客户名", "收支类型", 10),
        text("客户单号", "客户单号", 4, false),
        text("收入项目", "项目", 20),
        {QStringLiteral("金额"), {}, FieldType::Float, 0, 10, true, QStringLiteral("0.00")},
        text("单据类型", "单据类型", 10),
        text("备注", "备注", 20),
    };
}

} // namespace

TForm50::TForm50() : RangeListWindow(cashDetailList(CashDetailKind::IncomeExpenses).caption) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form50"));
    const CashDetailList& list = cashDetailList(CashDetailKind::IncomeExpenses);
    ClientDataSet1 = AddDataSet("ClientDataSet1", list.provider, incomeLineFields());
    ClientDataSet1->OnCalcFields = CashDetailCalcFields;

    Label3 = makeNamed<QLabel>(Panel1, "Label3", QStringLiteral("收入项目"));
    Edit1 = makeNamed<QLineEdit>(Panel1, "Edit1");
    Label3->setBuddy(Edit1);
    Label2 = makeNamed<QLabel>(Panel1, "Label2", QStringLiteral("至"));
    // The empty third group leaves 至 with nothing after it.
    LayOut({Label3, Edit1}, Label2, {});
    SearchOnEnter(Edit1);

    ShowList(ClientDataSet1, {list.printTitle, {QStringLiteral("金额")}, true});
    SpeedButton4Click();
}

void TForm50::SpeedButton4Click() {
    WaitCursor wait;
    OpenQuery(*ClientDataSet1,
              CashDetailQuery(cashDetailList(CashDetailKind::IncomeExpenses),
                              {DateTimePicker1->date(), DateTimePicker2->date(), {}, Edit1->text()}));
}

TForm50* Form50() {
    return WindowRegistry::Current<TForm50>();
}

} // namespace Kavrel
