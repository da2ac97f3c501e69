/*
 * TForm60 edits partial quantities in the bill window's breakdown list (ClientDataSet24). On 确定 it
 * joins them through Rules::BreakDownQuantity into the 领取数量 and 备注 of the bill's current line in
 * ClientDataSet1. Each action looks the bill window up again through Form9(), and each checks that
 * one is there. A KeyPreview gives the dialog every key: Enter or F6 confirms, Escape cancels, and
 * F7 deletes the current part.
 */
#include "backoffice/bills/fuzhukuan.h"

#include "backoffice/bills/linwupin.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/bills/linearithmetic.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

// 行号 is calculated as each record's RecNo, so the numbering follows the rows' order, also after a
// delete.
void DeclareBreakdownList(ClientDataSet& parts) {
    parts.ClearFields();
    parts.AddField(u"行号"_s, Platform::FieldType::Int, 0, Platform::FieldKind::Calculated)->DisplayWidth = 4;
    parts.AddField(u"领取数量"_s, Platform::FieldType::Float)->DisplayLabel = u"数量"_s;
    parts.OnCalcFields = [](ClientDataSet& data) { data.FieldByName(u"行号"_s)->SetAsInteger(data.RecNo()); };
}

TForm60::TForm60(QWidget* owner) : QDialog(owner) {
    setObjectName(u"Form60"_s);
    setWindowTitle(u"辅助框"_s);
    resize(297, 375);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGroupBox(this);
    auto* topRow = new QHBoxLayout(top);
    Edit1 = Platform::makeNamed<QLineEdit>(top, "Edit1", u"/"_s);
    topRow->addWidget(new QLabel(u"分隔符"_s, top));
    topRow->addWidget(Edit1);
    layout->addWidget(top);
    DBGrid1 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid1");
    DBGrid1->setColumnReadOnly(u"行号"_s, true);
    layout->addWidget(DBGrid1, 1);
    auto* bottom = new QGroupBox(this);
    auto* bottomRow = new QHBoxLayout(bottom);
    SpeedButton6 = Platform::namedToolButton(bottom, "SpeedButton6", u"确定(F6)"_s);
    SpeedButton1 = Platform::namedToolButton(bottom, "SpeedButton1", u"取消(ESC)"_s);
    bottomRow->addWidget(SpeedButton6);
    bottomRow->addWidget(SpeedButton1);
    layout->addWidget(bottom);
    if (TForm9* bill = Form9())
        DBGrid1->setDataSet(bill->ClientDataSet24);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm60::SpeedButton6Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm60::SpeedButton1Click);
    // Every key is the dialog's: Enter anywhere means 确定.
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TForm60::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TForm60::FormActivate() {
    TForm9* bill = Form9();
    if (!bill) {
        Platform::informationBox(u"请先打开单据窗口。"_s);
        // The reject is queued to run after the show event returns, rather than done while the
        // dialog is still being shown.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // The breakdown list is refetched on each showing, so it starts from what its provider holds.
    bill->ClientDataSet24->Close();
    bill->ClientDataSet24->Open();
    DBGrid1->setFocus();
    DBGrid1->setSelectedField(u"领取数量"_s);
}

void TForm60::SpeedButton6Click() {
    TForm9* bill = Form9();
    if (!bill) {
        reject();
        return;
    }
    ClientDataSet& parts = *bill->ClientDataSet24;
    // A cell still being typed is committed and a row still in edit or insert is posted, so the
    // last quantity typed counts in the sum.
    DBGrid1->commitEditor();
    if (parts.State() != Platform::DataSetState::Browse)
        parts.Post();
    QList<double> quantities;
    // The controls are off during the walk, so the grid does not follow the cursor row by row; the
    // walk leaves the cursor past the last part.
    parts.DisableControls();
    for (parts.First(); !parts.Eof(); parts.Next())
        quantities << parts.FieldByName(u"领取数量"_s)->AsFloat();
    parts.EnableControls();
    const Rules::QuantityBreakdown breakdown = Rules::BreakDownQuantity(quantities, Edit1->text());
    ClientDataSet& lines = *bill->ClientDataSet1;
    // A line already in edit or insert takes the values as it stands. In browse, an empty list
    // gets a new line; otherwise the current line is edited.
    if (lines.State() == Platform::DataSetState::Browse) {
        if (lines.IsEmpty())
            lines.Append();
        else
            lines.Edit();
    }
    lines.FieldByName(u"领取数量"_s)->SetAsString(breakdown.quantity);
    lines.FieldByName(u"备注"_s)->SetAsString(breakdown.parts);
    lines.Post();
    bill->Edit3->setFocus();
    accept();
}

void TForm60::SpeedButton1Click() {
    reject();
}

bool TForm60::FormKeyDown(QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F6:
        SpeedButton6Click();
        return true;
    case Qt::Key_Escape:
        SpeedButton1Click();
        return true;
    case Qt::Key_F7:
        // F7 deletes the current part when there is one, and the key is consumed either way.
        if (TForm9* bill = Form9(); bill && !bill->ClientDataSet24->IsEmpty())
            bill->ClientDataSet24->Delete();
        return true;
    default:
        return false;
    }
}

} // namespace Kavrel
