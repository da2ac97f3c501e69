// Stepping to the previous or next bill of the type, loading a stored bill or order into the window
// (to view it, as the lines of a new bill, or to edit an order), and the 相关单据 menu that opens the
// inquiries for that.

#include "backoffice/bills/core/billrecall.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/kavmain.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/namedcontrols.h"
#include "rules/bills/billnumber.h"

#include <QCursor>
#include <QMenu>
#include <QSignalBlocker>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace {

const QString kSalesOrder = u"销售订单"_s;
const QString kPurchaseOrder = u"采购订单"_s;

} // namespace

void TForm9::ConnectRecall() {
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm9::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm9::SpeedButton7Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TForm9::SpeedButton8Click);
    PopupMenu2 = Platform::makeNamed<QMenu>(this, "PopupMenu2");
    const auto item = [this](const char* name, const QString& caption, void (TForm9::*handler)()) {
        QAction* action = Platform::named(PopupMenu2->addAction(caption), name);
        connect(action, &QAction::triggered, this, handler);
    };
    item("MenuItem1", recallModeText(RecallMode::NewFromBill), &TForm9::MenuItem1Click);
    item("N4", recallModeText(RecallMode::View), &TForm9::N4Click);
    PopupMenu2->addSeparator();
    item("MenuItem3", u"引入订单"_s, &TForm9::MenuItem3Click);
}

// The related-bill menu opens the bill or order inquiry in the mode that loads its choice here.
void TForm9::MenuItem1Click() {
    if (Form1())
        Form1()->OpenImportQuery(recallModeText(RecallMode::NewFromBill));
}

void TForm9::N4Click() {
    if (Form1())
        Form1()->OpenImportQuery(recallModeText(RecallMode::View));
}

void TForm9::MenuItem3Click() {
    if (Form1())
        Form1()->OpenImportQuery(recallModeText(RecallMode::Order));
}

// StepBillNumber: the number one before or after the shown one, within 1 and the last number issued.
void TForm9::StepBillNumber(int step) {
    if (Edit1->text().isEmpty())
        MakeBillNumber();
    const Rules::NumberSources sources = Rules::numberSourcesFor(windowTitle(), {});
    const std::optional<Platform::BoundQuery> query = Rules::numberSourcesQuery(sources, {});
    if (!query)
        return;
    Platform::OpenQuery(*ClientDataSet8, *query);
    const std::optional<Rules::SteppedNumber> stepped =
        Rules::stepBillNumber(Edit1->text(), step, ClientDataSet8->ValueAt(0, 0).toLongLong());
    if (!stepped)
        return;
    Edit1->setText(stepped->number);
    SpeedButton6->setEnabled(stepped->previousEnabled);
    SpeedButton7->setEnabled(stepped->nextEnabled);
}

// 前单 and 后单 show a stored bill in place of the lines being typed, which go only when the clerk says so.
void TForm9::ShowSteppedBill(int step) {
    if (!MayLeaveBill(u"单据未保存查看其他单据吗?"_s))
        return;
    StepBillNumber(step);
    LoadStoredBill(recallModeText(RecallMode::Original), {});
}

void TForm9::SpeedButton6Click() {
    ShowSteppedBill(-1);
}

void TForm9::SpeedButton7Click() {
    ShowSteppedBill(+1);
}

void TForm9::SpeedButton8Click() {
    PopupMenu2->popup(QCursor::pos());
}

// A viewed bill is shown, not edited: what would change it is disabled until 新单.
void TForm9::LockForViewing() {
    if (Form1())
        Form1()->FormModeTag = kViewOnlyBillMode;
    for (QWidget* w :
         QList<QWidget*>{SpeedButton9, Edit1, Edit2, Edit3, Edit4, ComboBox2, ComboBox3, Edit9, DBGrid2,
                         SpeedButton10, SpeedButton11, SpeedButton1, SpeedButton13, SpeedButton12, Edit11,
                         ComboBox1, ComboBox7, DateTimePicker1, DateTimePicker2})
        w->setEnabled(false);
    DBGrid1->setReadOnly(true);
}

// LoadStoredBill: the stored rows whose number ends as the shown one does, into the header and lines.
// storedType, the type the inquiries name, changes nothing.
void TForm9::LoadStoredBill(const QString& modeText, const QString&) {
    const std::optional<RecallMode> mode = recallModeFor(modeText);
    if (!mode)
        return;
    const Rules::FlagScope units(m_lines->unitChangeEnabled, false);
    const Rules::FlagScope codes(m_lines->codeChangeGuard, true);
    m_orderEdit = false;
    if (recallViewOnly(*mode))
        LockForViewing();
    // A number that finds no bill (no counter part to match) loads no rows.
    const std::optional<Platform::BoundQuery> query = recallQuery(*mode, Edit1->text().trimmed());
    if (query)
        Platform::OpenQuery(*ClientDataSet13, *query);
    else
        ClientDataSet13->Close();
    DateTimePicker1->setTime(QTime::currentTime());
    ReopenLines();
    const bool rows = ClientDataSet13->Active() && !ClientDataSet13->IsEmpty();
    if (*mode == RecallMode::Order && rows) {
        ClientDataSet13->First();
        Edit2->setText(ClientDataSet13->FieldByName(u"往来单位"_s)->AsString());
    }
    if (rows)
        Platform::ForEachRow(*ClientDataSet13, [&] { LoadStoredRow(*mode); });
    if (*mode == RecallMode::NewFromBill) {
        m_pricing->ReadBooks();
        MakeBillNumber();
    } else if (*mode == RecallMode::Order) {
        if (windowTitle() != kSalesOrder && windowTitle() != kPurchaseOrder) {
            MakeBillNumber();
        } else {
            m_orderEdit = true;
            Edit2->setEnabled(false);
            SpeedButton9->setEnabled(false);
        }
    }
    if (Type() && Type()->repair)
        ClientDataSet1->FieldByName(u"名称"_s)->DisplayLabel = u"维修项目及配件"_s;
    // A bill that will be saved records whoever is logged in, whoever stored its source.
    if (!recallViewOnly(*mode))
        ComboBox6->setCurrentText(Form1() ? Form1()->CurrentOperator() : QString());
}

void TForm9::LoadStoredRow(RecallMode mode) {
    ClientDataSet& rows = *ClientDataSet13;
    ClientDataSet1->Append();
    if (recallFillsHeader(mode)) {
        const RecalledHeader h = recalledHeader(rows);
        Edit1->setText(h.billNumber);
        Edit8->setText(h.partnerNumber);
        if (h.date)
            DateTimePicker1->setDateTime(*h.date);
        if (h.collectionDate)
            DateTimePicker2->setDateTime(*h.collectionDate);
        ComboBox2->setCurrentText(h.salesman);
        ComboBox3->setCurrentText(h.deliverer);
        SpeedButton9->setText(h.partnerKind);
        Edit2->setText(h.partner);
        Edit5->setText(h.balance);
        Edit11->setText(h.cardNumber);
        Edit10->setText(h.carPlate);
        ComboBox6->setCurrentText(h.operatorName);
        ComboBox8->setCurrentText(h.carNumber);
    }
    for (const auto& [field, value] : recalledLine(rows))
        ClientDataSet1->FieldByName(field)->SetValue(value);
    const RecalledBoxes boxes = recalledBoxes(rows);
    if (boxes.discountAmount)
        Edit12->setText(*boxes.discountAmount);
    {
        const QSignalBlocker stored(ComboBox1); // a recalled stock-take keeps the books it was stored with
        ComboBox1->setCurrentText(boxes.warehouse);
    }
    ComboBox7->setCurrentText(boxes.targetWarehouse);
    ClientDataSet1->Post();
    // The amount stored with the bill, not the total its lines propose.
    if (recallFillsHeader(mode)) {
        Edit7->setText(recalledHeader(rows).received);
        m_paid.Typed();
    }
}

} // namespace Kavrel
