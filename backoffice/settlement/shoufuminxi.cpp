/*
 * Lists the lines of receipt and payment bills between the two range dates. The constructor builds
 * the line dataset for the ReceiptsPayments cash-detail list and the filter panel. It then shows
 * the list and runs SpeedButton4Click once, so the window opens already filled. The 往来单位 button
 * offers the supplier and customer lists through PopupMenu1 and the main window Form1(). Each 查询
 * passes the two pickers and the two texts to CashDetailQuery.
 */
#include "backoffice/settlement/shoufuminxi.h"

#include "backoffice/listwindows/pickmode.h"
#include "backoffice/settlement/core/cashdetail.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/waitcursor.h"

#include <QCursor>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace Kavrel {

using namespace Platform;

namespace {

const WindowRegistration<TForm49> shoufuminxiRegistration;

// The lists have no pick for these codes: a double-click there edits the record, nothing comes back.
constexpr int kShoufuSupplierList = 561;
constexpr int kShoufuCustomerList = 562;

// The grid's columns in order. The raw 日期 field is kept but hidden (its sixth argument is false),
// while riqi is the visible column that carries the 日期 title.
QList<ListField> receiptLineFields() {
    // Builds a text column from UTF-8 literals. The size is 50 unless given, as for 客户类型 with 20.
    const auto text = [](const char* name, const char* label, int width, int size = 50) {
        return ListField(QString::fromUtf8(name), QString::fromUtf8(label), FieldType::Text, size, width);
    };
    return {
        {QStringLiteral("日期"), {}, FieldType::Text, 50, 20, false},
        {QStringLiteral("riqi"), QStringLiteral("日期"), FieldType::Text, 20, 11, true, {}, true},
        text("单号", "单据编号", 15),
        text("客户单号", "客户单号", 8),
        text("收款项目", "项目", 20),
        {QStringLiteral("金额"), {}, FieldType::Float, 0, 10},
        text("客户名", "往来单位", 11),
        text("单据类型", "单据类型", 9),
        text("客户类型", "客户类型", 8, 20),
        text("备注", "备注", 30),
    };
}

} // namespace

// Track comes first, so Form49() already finds this window while the rest of the constructor runs.
TForm49::TForm49() : RangeListWindow(cashDetailList(CashDetailKind::ReceiptsPayments).caption) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form49"));
    const CashDetailList& list = cashDetailList(CashDetailKind::ReceiptsPayments);
    ClientDataSet1 = AddDataSet("ClientDataSet1", list.provider, receiptLineFields());
    // Uses the same calculated-field handler as TForm50's income and expense detail.
    ClientDataSet1->OnCalcFields = CashDetailCalcFields;

    SpeedButton1 = namedToolButton(Panel1, "SpeedButton1", QStringLiteral("往来单位"));
    Edit1 = makeNamed<QLineEdit>(Panel1, "Edit1");
    Label2 = makeNamed<QLabel>(Panel1, "Label2", QStringLiteral("至"));
    Label3 = makeNamed<QLabel>(Panel1, "Label3", QStringLiteral("项目"));
    Edit2 = makeNamed<QLineEdit>(Panel1, "Edit2");
    Label3->setBuddy(Edit2);
    LayOut({SpeedButton1, Edit1}, Label2, {Label3, Edit2});
    SearchOnEnter(Edit1);
    SearchOnEnter(Edit2);

    PopupMenu1 = makeNamed<QMenu>(this, "PopupMenu1");
    N2 = named(PopupMenu1->addAction(QStringLiteral("供应商")), "N2");
    // The separator gets its name, but no member keeps it.
    named(PopupMenu1->addSeparator(), "N3");
    N1 = named(PopupMenu1->addAction(QStringLiteral("客户")), "N1");
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm49::SpeedButton1Click);
    connect(N2, &QAction::triggered, this, &TForm49::N2Click);
    connect(N1, &QAction::triggered, this, &TForm49::N1Click);

    ShowList(ClientDataSet1, {list.printTitle, {QStringLiteral("金额")}, true});
    // The first query runs before the window is shown, using whatever dates the pickers hold at
    // this point.
    SpeedButton4Click();
}

void TForm49::SpeedButton4Click() {
    WaitCursor wait;
    // The filter order is from-date, to-date, counterpart text, item text. TForm50 passes an empty
    // counterpart in the third place.
    OpenQuery(*ClientDataSet1, CashDetailQuery(cashDetailList(CashDetailKind::ReceiptsPayments),
                                               {DateTimePicker1->date(), DateTimePicker2->date(),
                                                Edit1->text(), Edit2->text()}));
}

void TForm49::SpeedButton1Click() {
    PopupMenu1->popup(QCursor::pos());
}

// Without a main window nothing opens. Unlike TForm24's pick calls, no fifth argument is passed
// here.
void TForm49::N2Click() {
    if (Form1())
        OpenPickList(*Form1(), kShoufuSupplierList, QStringLiteral("供应商资料"), QStringLiteral("TForm3"));
}

void TForm49::N1Click() {
    if (Form1())
        OpenPickList(*Form1(), kShoufuCustomerList, QStringLiteral("客户资料"), QStringLiteral("TForm5"));
}

TForm49* Form49() {
    return WindowRegistry::Current<TForm49>();
}

} // namespace Kavrel
