/*
 * Builds the trade detail list for one TradeDetailKind: a history dataset with declared fields and
 * calculated amounts, the key box and search text beside the range pickers, a grid tinted by each
 * line's 是否消耗品 value, and column settings over the lines. The constructor applies the column
 * settings and then runs the query once, so the window opens already filled. SpeedButton4Click
 * reruns the query from the pickers, the key and the text, while SpeedButton1Click opens the
 * current line's bill in a TForm9 bill window.
 */
#include "backoffice/inquiries/tradedetailwindow.h"

#include "backoffice/bills/core/billrecall.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/inquiries/core/inquiryfields.h"
#include "backoffice/inquiries/core/inquiryimport.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::named;

TradeDetailWindow::TradeDetailWindow(TradeDetailKind kind)
    : RangeListWindow(tradeDetailConfig(kind).caption), m_config(tradeDetailConfig(kind)) {
    ClientDataSet1 = AddDataSet("ClientDataSet1", Rules::Providers::kHistory, {});
    Platform::DeclareFields(*ClientDataSet1, tradeDetailFields());
    // Each row's calculated fields are filled by CalculateTradeLine whenever the dataset computes
    // them.
    ClientDataSet1->OnCalcFields = CalculateTradeLine;

    ComboBox1 = named(new QComboBox(Panel1), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMaxVisibleItems(30);
    ComboBox1->addItems(tradeDetailKeys(m_config));
    Edit1 = named(new QLineEdit(Panel1), "Edit1");
    Edit1->setMinimumWidth(140);
    SpeedButton1 = named(new QToolButton(Panel1), "SpeedButton1");
    SpeedButton1->setText(u"查看原始凭证"_s);
    connect(SpeedButton1, &QToolButton::clicked, this, &TradeDetailWindow::SpeedButton1Click);
    SpeedButton8 = named(new QToolButton(Panel1), "SpeedButton8");
    SpeedButton8->setText(u"字段设置"_s);
    connect(SpeedButton8, &QToolButton::clicked, this, &TradeDetailWindow::SpeedButton8Click);
    Button2 = named(new QPushButton(u"字段设置"_s, this), "Button2");
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, &TradeDetailWindow::Button2Click);
    LayOut({ComboBox1, Edit1}, new QLabel(u"至"_s, Panel1), {SpeedButton1, SpeedButton8});
    SearchOnEnter(Edit1);

    ShowList(ClientDataSet1, {m_config.caption, {u"金额"_s, u"毛利"_s}, true});
    DBGrid1->setRowColor([this](int row) {
        // The column index is looked up on every call by finding the 是否消耗品 field among the
        // dataset's fields, so it follows the field wherever it sits; untinted rows get a default,
        // invalid QColor.
        const int consumable = ClientDataSet1->Fields().indexOf(ClientDataSet1->FieldByName(u"是否消耗品"_s));
        return TradeLineTinted(ClientDataSet1->ValueAt(row, consumable))
                   ? Platform::colorFromValue(Platform::kRowShadeValue)
                   : QColor();
    });
    // The settings object works on ClientDataSet1 under the list's caption; its own settings
    // dataset is named ClientDataSet2 and kept in the public field.
    m_columns = new ColumnSettings(this, m_config.caption, ClientDataSet1, BillListColumnAliases());
    named(m_columns->SettingsDataSet(), "ClientDataSet2");
    ClientDataSet2 = m_columns->SettingsDataSet();
    // Settings are applied before the first query, so the first filled grid already shows the
    // chosen columns.
    Button2Click();
    SpeedButton4Click();
}

void TradeDetailWindow::SpeedButton4Click() {
    // The dates, key and text are read at click time, so each query uses the boxes as they stand.
    OpenQuery(*ClientDataSet1, tradeDetailQuery(m_config, {DateTimePicker1->date(), DateTimePicker2->date(),
                                                           ComboBox1->currentText(), Edit1->text()}));
}

void TradeDetailWindow::SpeedButton1Click() {
    // Nothing happens on an empty list or when there is no main window to host the bill.
    if (ClientDataSet1->IsEmpty() || !Form1())
        return;
    // The bill window is set up for the list's bill type and loads the line's bill by its number, so
    // that it shows the bill rather than an empty form.
    Form1()->FormModeTag = viewBillTypeCode(m_config.billType).value_or(0);
    auto* bill = qobject_cast<TForm9*>(CreateChild(*Form1(), u"TForm9"_s));
    if (!bill)
        return;
    // The number is placed in the bill's Edit1 before LoadStoredBill runs in View mode.
    bill->Edit1->setText(ClientDataSet1->FieldByName(u"单据号"_s)->AsString());
    bill->LoadStoredBill(recallModeText(RecallMode::View), {});
    Form1()->RaiseChild(bill);
}

void TradeDetailWindow::SpeedButton8Click() {
    // The dialog is opened with the list's own setup code from its config.
    ShowColumnSettings(this, m_config.columnSetupCode);
}

void TradeDetailWindow::Button2Click() {
    m_columns->Apply();
}

} // namespace Kavrel
