/*
 * StockWindow is the base of the stock windows. It deletes itself on close and opens maximized.
 * Setup must run in each subclass constructor before anything else, because it creates every
 * member: the stock dataset, the warehouse dataset, the bar of warehouse, kind and text boxes, the
 * read-only grid with its picture pane, the hidden buttons, the column settings and the printout.
 * Search text changes reach the virtual Edit1Change, and the subclasses implement searching
 * through OpenStock. Column, print and close handlers are there for subclasses to bind to the
 * buttons they add.
 */
#include "backoffice/inquiries/stockwindow.h"

#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/masterdata/goods/picturepane.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/serverdataset.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/waitcursor.h"
#include "rules/providers/catalogue.h"
#include "rules/stock/stocklimits.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::named;

StockWindow::StockWindow() : QWidget(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);
}

StockWindow::~StockWindow() = default;

void StockWindow::Setup(StockWindowConfig config) {
    // The config is kept because the column-setup handler reads its code later.
    m_config = std::move(config);
    setWindowTitle(m_config.caption);
    ClientDataSet1 = NewServerDataSet(this, u"ClientDataSet1"_s, Rules::Providers::kWarehouseStock);
    Platform::DeclareFields(*ClientDataSet1, m_config.fields);
    ClientDataSet18 = NewServerDataSet(this, u"ClientDataSet18"_s, Rules::Providers::kWarehouses);

    Panel1 = named(new QWidget(this), "Panel1");
    m_bar = new QHBoxLayout(Panel1);
    ComboBox2 = named(new Platform::DropDownComboBox(Panel1), "ComboBox2");
    ComboBox2->setMinimumWidth(110);
    ComboBox1 = named(new QComboBox(Panel1), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->addItems(stockSearchKinds());
    // The kind box starts on the first search kind.
    ComboBox1->setCurrentText(stockSearchKinds().first());
    Edit1 = named(new QLineEdit(Panel1), "Edit1");
    Edit1->setMinimumWidth(160);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox2, ComboBox1, Edit1})
        m_bar->addWidget(w);
    // The warehouse list is rebuilt each time the box drops down, so warehouses added elsewhere
    // appear.
    connect(ComboBox2, &Platform::DropDownComboBox::DropDown, this, &StockWindow::ComboBox2DropDown);
    // Edit1Change is virtual, so every keystroke runs the subclass's search.
    connect(Edit1, &QLineEdit::textChanged, this, &StockWindow::Edit1Change);

    DBGrid1 = named(new Platform::DBGrid(this), "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataSet(ClientDataSet1);
    ScrollBox1 = named(new PicturePane(ClientDataSet1->RemoteServer(), this), "ScrollBox1");
    Image1 = ScrollBox1->Image1;
    Label1 = ScrollBox1->Label1;
    // Releasing the right button over the grid shows the picture of the current row.
    ScrollBox1->ShowOnRightRelease(DBGrid1->viewport(), [this] { Button3Click(); });
    Splitter1 = named(new QSplitter(Qt::Horizontal, this), "Splitter1");
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(ScrollBox1);
    // The grid takes four parts of the width for each part the picture pane takes.
    Splitter1->setStretchFactor(0, 4);
    Splitter1->setStretchFactor(1, 1);

    Button2 = named(new QPushButton(u"字段设置"_s, this), "Button2");
    Button3 = named(new QPushButton(u"浏览图片"_s, this), "Button3");
    // Both buttons stay hidden and serve as entry points that code can click.
    Button2->hide();
    Button3->hide();
    connect(Button2, &QPushButton::clicked, this, &StockWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &StockWindow::Button3Click);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(Panel1);
    m_column->addWidget(Splitter1, 1);

    m_columns = new ColumnSettings(this, m_config.columnTitle, ClientDataSet1);
    // ClientDataSet3 refers to the dataset held by the column settings.
    ClientDataSet3 = named(m_columns->SettingsDataSet(), "ClientDataSet3");
    m_printout = new GridPrintout(this, ClientDataSet1,
                                  {m_config.printTitle,
                                   {u"零售价"_s, u"销价1"_s, u"销价2"_s, u"销价3"_s, u"销价4"_s, u"会员价"_s,
                                    u"最近进价"_s, u"进货均价"_s, u"库存金额"_s, u"最近销价"_s},
                                   false});
    named(&m_printout->Report(), "frxReport1");
}

QToolButton* StockWindow::AddButton(const char* name, const QString& caption, std::function<void()> click,
                                    int index) {
    auto* button = named(new QToolButton(Panel1), name);
    button->setText(caption);
    button->setMinimumWidth(64);
    // The index is a position in the bar, so 0 places the button before the warehouse box.
    m_bar->insertWidget(index, button);
    connect(button, &QToolButton::clicked, this, std::move(click));
    return button;
}

void StockWindow::OpenStock(std::optional<StockLimitMode> limits) {
    Platform::WaitCursor wait;
    // A nullopt limits value searches without a limit filter, as the stock status does. The limit
    // report passes its mode.
    Platform::OpenQuery(
        *ClientDataSet1,
        stockSearchQuery({Edit1->text(), ComboBox1->currentText(), ComboBox2->currentText()}, limits));
}

void StockWindow::ComboBox2DropDown() {
    // While the box is refilled its signals are held back, so clearing and adding items does not
    // run the handlers connected to it.
    const QSignalBlocker quiet(ComboBox2);
    ClientDataSet18->Close();
    ClientDataSet18->CommandText = u"Select * from chancu "_s;
    ClientDataSet18->Open();
    ComboBox2->clear();
    // The all-warehouses entry comes first and is selected again after each refill, so every
    // drop-down resets the choice.
    ComboBox2->addItem(Rules::kAllWarehouses);
    for (ClientDataSet18->First(); !ClientDataSet18->Eof(); ClientDataSet18->Next())
        ComboBox2->addItem(ClientDataSet18->FieldByName(u"仓库名称"_s)->AsString());
    ComboBox2->setCurrentIndex(0);
}

void StockWindow::Button2Click() {
    m_columns->Apply();
}

void StockWindow::Button3Click() {
    // The picture shown is the one named in the 图片路径 of the current row.
    ScrollBox1->ShowPath(ClientDataSet1->FieldByName(u"图片路径"_s)->AsString());
}

void StockWindow::ColumnSettingsClick() {
    ShowColumnSettings(this, m_config.columnSetupCode);
}

void StockWindow::PrintClick() {
    m_printout->Preview(this);
    // The cursor is left on the last row after the preview.
    ClientDataSet1->Last();
}

void StockWindow::CloseClick() {
    Platform::closeWindow(*this);
}

} // namespace Kavrel
