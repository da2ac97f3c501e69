/*
 * A fixed-size dialog that edits a stored bill's header: the constructor builds the form, two
 * server datasets, the buttons and Esc/F6 keys, then calls FormCreate to load the staff names and
 * copy the inquiry's current row into the boxes. SpeedButton6Click gathers the boxes into a
 * BillHeaderEdit, executes ClientDataSet1 with its params, refreshes the inquiry's rows and
 * accepts; SpeedButton1Click rejects without writing. m_inquiry is a QPointer, so once the inquiry
 * is deleted it reads as null and the dialog neither fills from it nor refreshes it.
 */
#include "backoffice/inquiries/xiugaidanji.h"

#include "backoffice/inquiries/core/billheaderedit.h"
#include "backoffice/inquiries/shanchaxin.h"
#include "backoffice/shell/serverdataset.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

TForm64::TForm64(TForm25* inquiry, QWidget* parent) : QDialog(parent), m_inquiry(inquiry) {
    using namespace Platform;
    setObjectName(u"Form64"_s);
    setWindowTitle(u"修改单据"_s);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    Edit1 = namedReadOnlyBox(this, "Edit1");
    Edit4 = namedReadOnlyBox(this, "Edit4");
    DateTimePicker1 = namedDatePicker<QDateEdit>(this, "DateTimePicker1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    Edit3 = named(new QLineEdit(this), "Edit3");
    SpeedButton6 = namedToolButton(this, "SpeedButton6", u"确定(F6)"_s);
    SpeedButton1 = namedToolButton(this, "SpeedButton1", u"取消(ESC)"_s);
    // ClientDataSet25 runs plain SQL for the staff names; ClientDataSet1 is only executed as a
    // command when 确定 is pressed.
    ClientDataSet25 = NewServerDataSet(this, u"ClientDataSet25"_s, Rules::Providers::kAnySql);
    ClientDataSet1 = NewServerDataSet(this, u"ClientDataSet1"_s, Rules::Providers::kSalesmanCustomers);

    auto* form = new QFormLayout;
    form->addRow(u"单据号"_s, Edit1);
    form->addRow(u"往来单位"_s, Edit4);
    form->addRow(u"单据日期"_s, DateTimePicker1);
    form->addRow(u"业务员"_s, ComboBox1);
    form->addRow(u"备注"_s, Edit3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton6);
    buttons->addWidget(SpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(SpeedButton6, &QToolButton::clicked, this, &TForm64::SpeedButton6Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm64::SpeedButton1Click);
    // The lambda's result tells whether the key was handled by FormKeyDown.
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    // FormCreate runs last because it fills widgets and datasets created above.
    FormCreate();
}

void TForm64::FormCreate() {
    const QTime now = QTime::currentTime();
    // Milliseconds are dropped: a clock of 14:03:27.512 is kept as 14:03:27, and this time of day
    // is joined to the picked date on save.
    m_timeOfDay = QTime(now.hour(), now.minute(), now.second());
    Platform::OpenQuery(*ClientDataSet25, {u"Select * from yuangon"_s, {}});
    // Clearing first keeps a second FormCreate call from listing every name twice.
    ComboBox1->clear();
    Platform::ForEachRow(*ClientDataSet25,
                         [this] { ComboBox1->addItem(ClientDataSet25->FieldByName(u"姓名"_s)->AsString()); });
    // Without an inquiry the boxes stay empty and only the staff list is filled.
    if (!m_inquiry)
        return;
    const ClientDataSet& row = *m_inquiry->ClientDataSet1;
    const QDateTime stored = row.FieldByName(u"日期"_s)->AsDateTime();
    // A stored value that is not a valid date falls back to today.
    DateTimePicker1->setDate(stored.isValid() ? stored.date() : QDate::currentDate());
    Edit1->setText(row.FieldByName(u"单据号"_s)->AsString());
    Edit4->setText(row.FieldByName(u"往来单位"_s)->AsString());
    // The box is editable, so a stored salesman not in the staff list still shows as its text.
    ComboBox1->setCurrentText(row.FieldByName(u"业务员"_s)->AsString());
    Edit3->setText(row.FieldByName(u"备注"_s)->AsString());
}

void TForm64::SpeedButton6Click() {
    BillHeaderEdit edit;
    edit.billNumber = Edit1->text();
    edit.partner = Edit4->text();
    // Joining the recorded time keeps a time of day on the saved date instead of midnight.
    edit.date = QDateTime(DateTimePicker1->date(), m_timeOfDay);
    edit.salesman = ComboBox1->currentText();
    edit.note = Edit3->text();
    // The dataset is closed before its params are replaced, so the command runs with the new
    // values only.
    ClientDataSet1->Close();
    ClientDataSet1->Params() = billHeaderEditParams(edit);
    ClientDataSet1->Execute();
    // Only an inquiry still open is refreshed, so it shows the rewritten header.
    if (m_inquiry)
        m_inquiry->ClientDataSet1->Refresh();
    accept();
}

void TForm64::SpeedButton1Click() {
    reject();
}

bool TForm64::FormKeyDown(QKeyEvent& key) {
    // Esc acts as 取消 and F6 as 确定; any other key returns false and is left to the dialog.
    if (key.key() == Qt::Key_Escape) {
        SpeedButton1Click();
        return true;
    }
    if (key.key() == Qt::Key_F6) {
        SpeedButton6Click();
        return true;
    }
    return false;
}

} // namespace Kavrel
