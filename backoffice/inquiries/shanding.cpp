/*
 * The order inquiry is an InquiryWindow configured by shanding::config over the stored order
 * lines. It tints rows by their 状态 and adds a 单条删除 action that deletes the current line and sends
 * the change at once. When the import flag names the order recall mode, a double-click loads the
 * order into the bill window, raises it and closes the inquiry.
 */
#include "backoffice/inquiries/shanding.h"

#include "backoffice/bills/core/billrecall.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/inquiries/core/inquiryfields.h"
#include "backoffice/inquiries/core/inquirytotals.h"
#include "backoffice/listwindows/sendchanges.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QMenu>

namespace Kavrel {

using namespace Qt::StringLiterals;

static const WindowRegistration<TForm54> shandingRegistration;

namespace shanding {

InquiryConfig config() {
    InquiryConfig c;
    c.caption = u"订单查询"_s;
    c.table = u"shanding"_s;
    c.provider = Rules::Providers::kOrders;
    c.fields = orderInquiryFields();
    // Searches can narrow to sales orders or purchase orders, or keep all types through
    // kAllBillTypes.
    c.billTypes = {kAllBillTypes, u"销售订单"_s, u"采购订单"_s};
    c.customerPick = 888;
    c.supplierPick = 999;
    c.columnSetupCode = 954;
    c.columnTitle = u"订单查询表"_s;
    c.printTitle = u"订单查询"_s;
    c.lastQueryInButton1 = false;
    return c;
}

} // namespace shanding

TForm54::TForm54() {
    WindowRegistry::Track(this);
    setObjectName(u"Form54"_s);
    Setup(shanding::config());
    N5 = Platform::named(PopupMenu2->addAction(u"单条删除"_s), "N5");
    connect(N5, &QAction::triggered, this, &TForm54::N5Click);
}

bool TForm54::RowTinted(int row) const {
    // Only the 状态 column decides the tint.
    return orderRowTinted(TextAt(row, u"状态"_s));
}

// The line leaves the order at once. A line the server refuses to delete (changed or gone since it was
// read) is reported, and the list shows the lines as they are stored now.
void TForm54::N5Click() {
    if (ClientDataSet1->IsEmpty() || !Platform::questionBox(u"确实要删除此记录吗?"_s))
        return;
    ClientDataSet1->Delete();
    // A nonzero result from SendChanges leads to undoing the local delete and reloading the rows.
    if (SendChanges(*ClientDataSet1) > 0) {
        ClientDataSet1->CancelUpdates();
        ClientDataSet1->Refresh();
    }
}

void TForm54::DBGrid1DblClick() {
    TForm9* bill = Form9();
    // A double-click acts only when the window was opened in the order recall mode, a bill window
    // exists and there are rows.
    if (ImportModeFlag() != recallModeText(RecallMode::Order) || !bill || ClientDataSet1->IsEmpty())
        return;
    const QString state = ClientDataSet1->FieldByName(u"状态"_s)->AsString().trimmed();
    // An order already marked 已处理 is recalled only after the user confirms.
    if (state == u"已处理"_s && !Platform::questionBox(u"订单已处理是否再调出?"_s))
        return;
    const QString number = ClientDataSet1->FieldByName(u"单据号"_s)->AsString();
    if (!bill->SpeedButton5Click())
        return;
    bill->Edit1->setText(number);
    // Unlike the bill inquiry, Button14 carries the order's own number, which ties the new bill to
    // this order.
    bill->Button14->setText(number);
    bill->LoadStoredBill(recallModeText(RecallMode::Order),
                         ClientDataSet1->FieldByName(u"单据类型"_s)->AsString());
    if (Form1())
        Form1()->RaiseChild(bill);
    CloseWindow();
}

TForm54* Form54() {
    return WindowRegistry::Current<TForm54>();
}

} // namespace Kavrel
