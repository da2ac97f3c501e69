/*
 * The bill inquiry is an InquiryWindow configured by shanchaxin::config over the stored bill
 * lines. TForm25 adds the 修改单据 menu action and a six-panel status bar that AfterQuery fills with
 * the sums of the current rows. RowTinted decides grid tinting from the search text and each row's
 * bill numbers. When the window was opened as a picker, DBGrid1DblClick hands the current bill to
 * the bill window, either as a new bill or read-only, raises that window and closes the inquiry.
 */
#include "backoffice/inquiries/shanchaxin.h"

#include "backoffice/bills/core/billrecall.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/inquiries/core/inquiryfields.h"
#include "backoffice/inquiries/core/inquiryimport.h"
#include "backoffice/inquiries/core/inquirytotals.h"
#include "backoffice/inquiries/xiugaidanji.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/statuspanels.h"
#include "rules/bills/billdocument.h"
#include "rules/providers/catalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

static const WindowRegistration<TForm25> shanchaxinRegistration;

namespace shanchaxin {

InquiryConfig config() {
    InquiryConfig c;
    c.caption = u"单据查询"_s;
    c.table = u"shanchaxin"_s;
    c.provider = Rules::Providers::kHistory;
    c.fields = billInquiryFields();
    // The first entry, kAllBillTypes, leaves the type unfiltered. The rest are the stored bill
    // types a search can narrow to.
    c.billTypes = {kAllBillTypes,   u"销售单"_s,  u"Pos销售"_s, u"批发销售单"_s,
                   u"销售退货单"_s, u"Pos退货"_s, u"进货单"_s,  u"进货退货单"_s,
                   u"报损单"_s,     u"盘点单"_s,  u"维修单"_s,  u"调拔单"_s};
    c.customerPick = 362;
    c.supplierPick = 361;
    c.columnSetupCode = 900;
    c.columnTitle = u"商品查询表"_s;
    c.printTitle = u"商品查询表"_s;
    c.lastQueryInButton1 = true;
    return c;
}

} // namespace shanchaxin

TForm25::TForm25() {
    WindowRegistry::Track(this);
    setObjectName(u"Form25"_s);
    Setup(shanchaxin::config());
    N4 = Platform::named(PopupMenu2->addAction(u"修改单据"_s), "N4");
    connect(N4, &QAction::triggered, this, &TForm25::N4Click);
    StatusBar1 = Platform::makeNamed<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // Six panels, each 155 wide, receive the sums.
    m_panels = Platform::AddStatusPanels(StatusBar1, QList<int>(6, 155));
    Layout()->addWidget(StatusBar1);
    // Enter in the partner or goods box queries, and goes no further.
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm25::SpeedButton4Click);
    connect(Edit2, &QLineEdit::returnPressed, this, &TForm25::SpeedButton4Click);
}

void TForm25::AfterQuery() {
    const QStringList texts = totalsPanels(inquiryTotals(*ClientDataSet1));
    // The loop stops at the shorter of the panel list and the text list. Panels with no text keep
    // what they showed before.
    for (int i = 0; i < m_panels.size() && i < texts.size(); ++i)
        m_panels[i]->setText(texts[i]);
    // After the sums, the cursor is put back on the first row.
    ClientDataSet1->First();
}

bool TForm25::RowTinted(int row) const {
    // Tinting depends on the text in Edit1 and on the row's 单号 and 单据号.
    return billRowTinted(Edit1->text(), TextAt(row, u"单号"_s), TextAt(row, u"单据号"_s));
}

void TForm25::N4Click() {
    // With no rows there is no bill to edit, so no dialog opens.
    if (ClientDataSet1->IsEmpty())
        return;
    TForm64 dialog(this, this); // owned by the inquiry: it stores through the inquiry's right
    // The dialog refreshed the rows; the sums beneath follow them (a bill moved out of the range leaves
    // them).
    if (Platform::execDialog(dialog) == QDialog::Accepted)
        AfterQuery();
}

void TForm25::DBGrid1DblClick() {
    // recallModeFor gives no mode when the inquiry was not opened as a picker. A double-click then
    // does nothing, as it also does when no bill window is open or the list is empty.
    const std::optional<RecallMode> mode = recallModeFor(ImportModeFlag());
    TForm9* bill = Form9();
    if (!mode || !bill || ClientDataSet1->IsEmpty())
        return;
    // Type and number are read before the bill window is touched, while the cursor still points at
    // the clicked line.
    const QString billType = ClientDataSet1->FieldByName(u"单据类型"_s)->AsString();
    const QString billNumber = ClientDataSet1->FieldByName(u"单据号"_s)->AsString();
    if (*mode == RecallMode::NewFromBill) {
        // When SpeedButton5Click on the bill window returns false, nothing is loaded and the
        // inquiry stays open.
        if (!bill->SpeedButton5Click())
            return;
        bill->Edit1->setText(billNumber);
        // A new bill is loaded with the stored bill's type. The view branch passes an empty type
        // instead.
        bill->LoadStoredBill(recallModeText(*mode), billType);
    } else if (*mode == RecallMode::View) {
        // The user is asked before leaving an unsaved bill. A no keeps both windows as they are.
        if (!bill->MayLeaveBill(u"单据未保存查看其他单据吗?"_s))
            return;
        // The bill window takes the type of the stored bill, where it has a code for it.
        if (const std::optional<int> code = viewBillTypeCode(billType); code && Form1())
            Form1()->FormModeTag = *code;
        bill->setWindowTitle(billType);
        // FormCreate runs after the mode tag and title are set, so it rebuilds the bill window for
        // the stored bill's type.
        bill->FormCreate();
        bill->Edit1->setText(billNumber);
        bill->LoadStoredBill(recallModeText(*mode), {});
    } else {
        return;
    }
    // Both modes mark the bill as having no imported order.
    bill->Button14->setText(Rules::kNoImportedOrder);
    if (Form1())
        Form1()->RaiseChild(bill);
    // The inquiry closes only after the bill is loaded and raised.
    CloseWindow();
}

TForm25* Form25() {
    return WindowRegistry::Current<TForm25>();
}

} // namespace Kavrel
