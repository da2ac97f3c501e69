/*
 * Builds TForm63, a goods sales summary whose mode is chosen once from the main window's
 * FormModeTag, or from 0 when there is no main window. Three datasets call the same procedure
 * provider with the goods summary params: ClientDataSet1 for the summary rows, ClientDataSet4 for
 * the bill lines and ClientDataSet3 for the totals shown in the status panels; ClientDataSet10
 * drives the customer look-up list under Edit2 and ClientDataSet25 supplies the salesman names.
 * SpeedButton4Click opens the lines and the summary with the same input and then the totals,
 * except in Customers mode, where only the summary is opened and the lines follow its current row.
 * The salesman box is used in Salesman mode, the customer box in Customer mode, neither in
 * Customers mode.
 */
#include "backoffice/inquiries/yewuhuizh.h"

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/searchkeys.h"
#include "platform/ui/statuspanels.h"
#include "platform/ui/waitcursor.h"
#include "rules/providers/catalogue.h"

#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::named;

namespace {

const WindowRegistration<TForm63> yewuhuizhRegistration;

} // namespace

// Delegates to the private constructor; m_mode is then fixed for the window's lifetime.
TForm63::TForm63() : TForm63(goodsSummaryMode(Form1() ? Form1()->FormModeTag : 0)) {}

TForm63::TForm63(const GoodsSummaryMode& mode) : RangeListWindow(mode.caption), m_mode(mode) {
    WindowRegistry::Track(this);
    setObjectName(u"Form63"_s);
    // The three procedure datasets share the provider and the declared params, so both are set up
    // here once.
    const auto procedureCall = [this](const char* name) {
        ClientDataSet* call = AddDataSet(name, Rules::Providers::kSalesmanCustomers, {});
        DeclareGoodsSummaryParams(*call);
        return call;
    };
    ClientDataSet1 = procedureCall("ClientDataSet1");
    Platform::DeclareFields(*ClientDataSet1, goodsSummaryFields());
    ClientDataSet1->OnCalcFields = GoodsSummaryCalcFields;
    ClientDataSet4 = procedureCall("ClientDataSet4");
    Platform::DeclareFields(*ClientDataSet4, goodsSummaryDetailFields());
    ClientDataSet3 = procedureCall("ClientDataSet3");
    ClientDataSet10 = AddDataSet("ClientDataSet10", Rules::Providers::kCustomers, {});
    Platform::DeclareFields(*ClientDataSet10, {{u"编号", Platform::FieldType::Text, 50, 10},
                                               {u"姓名", Platform::FieldType::Text, 50, 12, u"客户名"}});
    ClientDataSet25 = AddDataSet("ClientDataSet25", Rules::Providers::kAnySql, {});

    Label4 = named(new QLabel(mode.nameLabel, Panel1), "Label4");
    ComboBox1 = named(new Platform::DropDownComboBox(Panel1), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMaxVisibleItems(30);
    ComboBox1->setMinimumWidth(120);
    Edit2 = named(new QLineEdit(Panel1), "Edit2");
    Label2 = named(new QLabel(u"至"_s, Panel1), "Label2");
    Label3 = named(new QLabel(u"商品名称"_s, Panel1), "Label3");
    Edit1 = named(new QLineEdit(Panel1), "Edit1");
    LayOut({Label4, ComboBox1, Edit2}, Label2, {Label3, Edit1});
    // Salesman mode shows only ComboBox1, Customer mode only Edit2; Customers mode hides both and
    // Label4 as well.
    ComboBox1->setVisible(mode.kind == GoodsSummaryKind::Salesman);
    Edit2->setVisible(mode.kind == GoodsSummaryKind::Customer);
    Label4->setVisible(mode.kind != GoodsSummaryKind::Customers);
    connect(ComboBox1, &Platform::DropDownComboBox::DropDown, this, &TForm63::ComboBox1DropDown);
    // Every text change, typed or set in code, reruns the customer look-up, which is why
    // DBGrid3DblClick blocks Edit2's signals.
    connect(Edit2, &QLineEdit::textChanged, this, &TForm63::Edit2Change);
    // A key typed into the customer box shows its list; Up and Down move in it, Enter picks.
    connect(Edit2, &QLineEdit::textEdited, this, [this] {
        // textEdited fires only on user edits, not on setText, so picking a customer never reopens
        // the list.
        if (DBGrid3->isHidden())
            PlaceCustomerList();
    });

    // The list belongs to the window rather than to a layout, so PlaceCustomerList can position it
    // freely and raise it over other widgets.
    DBGrid3 = named(new Platform::DBGrid(this), "DBGrid3");
    DBGrid3->setReadOnly(true);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->horizontalHeader()->hide();
    DBGrid3->setDataSet(ClientDataSet10);
    DBGrid3->hide();
    new Platform::SearchKeys(Edit2, ClientDataSet10, [this] { DBGrid3DblClick(); });
    // A single click picks as well, as a double click does.
    connect(DBGrid3, &QAbstractItemView::clicked, this, &TForm63::DBGrid3DblClick);
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, &TForm63::DBGrid3DblClick);
    DBGrid3->OnKeyDown = [this](QKeyEvent& key) {
        // Keys other than Return and Enter return false and are left to the grid.
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        DBGrid3DblClick();
        return true;
    };

    DBGrid2 = named(new Platform::DBGrid(this), "DBGrid2");
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setDataSet(ClientDataSet4);
    Splitter1 = named(new QSplitter(Qt::Vertical, this), "Splitter1");
    // DBGrid1 is moved out of the base layout into a vertical splitter above DBGrid2, and the
    // splitter takes the stretch that the grid had.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->removeWidget(DBGrid1);
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(DBGrid2);
    column->addWidget(Splitter1, 1);
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    // Four panels, widths 150, 150, 150 and 50; until the first totals arrive they show the
    // captions, and value(i) gives an empty text for any panel without one.
    Panels = Platform::AddStatusPanels(StatusBar1, {150, 150, 150, 50});
    const QStringList captions = goodsTotalsCaptions();
    for (int i = 0; i < Panels.size(); ++i)
        Panels[i]->setText(captions.value(i));
    column->addWidget(StatusBar1);

    ShowList(ClientDataSet1, {mode.caption, goodsSummaryMoneyLabels(), false});
    // In Customers mode the lines follow the summary: each scroll reloads them, and after opening
    // they load only when there is at least one summary row. Other modes load the lines in
    // SpeedButton4Click.
    if (mode.kind == GoodsSummaryKind::Customers) {
        ClientDataSet1->AfterScroll = [this](ClientDataSet&) { LoadCustomerLines(); };
        ClientDataSet1->AfterOpen = [this](ClientDataSet& summary) {
            if (!summary.IsEmpty())
                LoadCustomerLines();
        };
    }
    Platform::OnMdiActivate(this, [this] { FormActivate(); });
    new Platform::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Escape)
            return false;
        SpeedButton5Click();
        return true;
    });
    // The window opens even when the first query fails.
    Platform::runGuarded([this] {
        // Staff names are loaded before the first query so the salesman box has its list.
        ComboBox1DropDown();
        SpeedButton4Click();
    });
}

GoodsSummaryInput TForm63::Input(const QString& name) const {
    // Both dates and the goods text are always read from the boxes; only the name varies with the
    // mode.
    return {DateTimePicker1->date(), DateTimePicker2->date(), name, Edit1->text()};
}

void TForm63::SpeedButton4Click() {
    Platform::WaitCursor wait;
    // The customer list is hidden so it does not float over fresh results.
    DBGrid3->hide();
    if (m_mode.kind == GoodsSummaryKind::Customers) {
        ClientDataSet1->Close();
        // The summary is opened with an empty name; the AfterOpen callback then loads the lines
        // for its first row.
        SetGoodsSummaryParams(*ClientDataSet1, m_mode, Input({}));
        ClientDataSet1->Open();
        // The fields are hidden after Open, then NotifyFieldsChanged is called once for all of
        // them.
        for (const QString& hidden : customerSummaryHidden())
            ClientDataSet1->FieldByName(hidden)->Visible = false;
        ClientDataSet1->NotifyFieldsChanged();
    } else {
        const GoodsSummaryInput input =
            Input(m_mode.kind == GoodsSummaryKind::Salesman ? ComboBox1->currentText() : Edit2->text());
        // The lines are opened before the summary, both from the same input snapshot.
        ClientDataSet4->Close();
        SetGoodsDetailParams(*ClientDataSet4, m_mode, input);
        ClientDataSet4->Open();
        ClientDataSet1->Close();
        SetGoodsSummaryParams(*ClientDataSet1, m_mode, input);
        ClientDataSet1->Open();
    }
    // Totals are reopened after either branch; SetGoodsTotalsParams takes only the dataset, none
    // of the boxes.
    ClientDataSet3->Close();
    SetGoodsTotalsParams(*ClientDataSet3);
    ClientDataSet3->Open();
    const QStringList panels = goodsTotalsPanels(*ClientDataSet3);
    for (int i = 0; i < Panels.size(); ++i)
        Panels[i]->setText(panels.value(i));
}

// The lines of the current customer, with the pickers and the goods box as they stand now.
void TForm63::LoadCustomerLines() {
    // The name comes from the summary row's 名称 field, with the range pickers and the goods box as
    // they stand now.
    const QString customer = ClientDataSet1->FieldByName(u"名称"_s)->AsString();
    ClientDataSet4->Close();
    SetGoodsDetailParams(*ClientDataSet4, m_mode, Input(customer));
    ClientDataSet4->Open();
}

void TForm63::ComboBox1DropDown() {
    ClientDataSet25->Close();
    ClientDataSet25->CommandText = u"Select * from yuangon"_s;
    ClientDataSet25->Open();
    QStringList names;
    for (ClientDataSet25->First(); !ClientDataSet25->Eof(); ClientDataSet25->Next())
        names.append(ClientDataSet25->FieldByName(u"姓名"_s)->AsString());
    // The current text is passed along so a chosen or typed salesman stays after the list is
    // refilled.
    Platform::FillKeepingChoice(*ComboBox1, names, ComboBox1->currentText());
}

void TForm63::Edit2Change() {
    Platform::OpenQuery(*ClientDataSet10, customerSearchQuery(Edit2->text()));
}

void TForm63::DBGrid3DblClick() {
    // With no open or non-empty customer list the box keeps its text and the list just closes.
    if (ClientDataSet10->Active() && !ClientDataSet10->IsEmpty()) {
        // Blocking signals stops textChanged, so setting the picked name does not run the look-up
        // again.
        const QSignalBlocker quiet(Edit2);
        Edit2->setText(ClientDataSet10->FieldByName(u"姓名"_s)->AsString());
    }
    DBGrid3->hide();
}

void TForm63::PlaceCustomerList() {
    // The list's top-left corner is Edit2's bottom-left corner in window coordinates, and its size
    // is always 320 by 220.
    const QPoint below = Edit2->mapTo(this, QPoint(0, Edit2->height()));
    DBGrid3->setGeometry(below.x(), below.y(), 320, 220);
    DBGrid3->raise();
    DBGrid3->show();
}

void TForm63::FormActivate() {
    // Only Customers mode moves the focus, since the goods box is its only search field.
    if (m_mode.kind == GoodsSummaryKind::Customers)
        Platform::FocusAfterActivation(this, Edit1);
}

TForm63* Form63() {
    return WindowRegistry::Current<TForm63>();
}

} // namespace Kavrel
