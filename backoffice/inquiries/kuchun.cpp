/*
 * The stock status window builds on StockWindow with the stock-status fields and adds refresh,
 * stock-limit, column, print and close buttons, plus a status bar of totals. Edit1Change is the
 * single search path. It drops any title sort, reopens the stock query with no limit filter, and
 * writes the quantity and amount totals into the first two panels. Typing in Edit1, changing the
 * search kind and choosing a warehouse all lead back to it. Grid rows are tinted by their 子路径
 * value. Title clicks sort through a sort state shared by every window of this class.
 */
#include "backoffice/inquiries/kuchun.h"

#include "backoffice/inquiries/core/stockfields.h"
#include "backoffice/inquiries/core/stockfigures.h"
#include "backoffice/listwindows/titleclicksort.h"
#include "backoffice/masterdata/pricing/shezhishanxiaxian.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/searchkeys.h"
#include "platform/ui/statuspanels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm45> kuchunRegistration;

// The sort of a title click and the turn of the next one last for the whole run of the program.
std::shared_ptr<SortState> kuchunSortState() {
    static const auto state = std::make_shared<SortState>();
    return state;
}

} // namespace

TForm45::TForm45() {
    WindowRegistry::Track(this);
    setObjectName(u"Form45"_s);
    Setup({u"库存状况"_s, stockStatusFields(), u"库存状况表"_s, 950, u"库存状况表"_s});
    ClientDataSet1->OnCalcFields = StockCalcFields;
    // Index 0 puts 刷 新 at the very start of the bar, ahead of the warehouse box, the kind box and
    // the search text that Setup laid out.
    SpeedButton4 = AddButton(
        "SpeedButton4", u"刷 新"_s, [this] { SpeedButton4Click(); }, 0);
    SpeedButton1 = AddButton("SpeedButton1", u"设置上下限"_s, [this] { SpeedButton1Click(); });
    Bar()->addStretch();
    SpeedButton8 = AddButton("SpeedButton8", u"字段设置"_s, [this] { ColumnSettingsClick(); });
    SpeedButton6 = AddButton("SpeedButton6", u"打 印"_s, [this] { PrintClick(); });
    SpeedButton7 = AddButton("SpeedButton7", u"关闭"_s, [this] { CloseClick(); });
    StatusBar1 = Platform::makeNamed<QStatusBar>(this, "StatusBar1");
    // The status bar gets three panels. Only the first two are given text here and by Edit1Change.
    Panels = Platform::AddStatusPanels(StatusBar1, {150, 150, 50});
    Panels[0]->setText(u"库存数量："_s);
    Panels[1]->setText(u"库存金额:"_s);
    Column()->addWidget(StatusBar1);

    DBGrid1->setRowColor([this](int row) {
        // When the dataset has no 子路径 field, no row is tinted and an invalid QColor is returned.
        const Platform::Field* subPath = ClientDataSet1->FindField(u"子路径"_s);
        return subPath && stockRowTinted(ClientDataSet1->ValueAt(row, subPath->Index()))
                   ? Platform::colorFromValue(Platform::kRowShadeValue)
                   : QColor();
    });
    // The sort is told that the 零售价 title corresponds to 单价.
    m_sort = std::make_unique<TitleClickSort>(ClientDataSet1, kuchunSortState(),
                                              ColumnAliases{{u"零售价"_s, u"单价"_s}});
    connect(DBGrid1, &Platform::DBGrid::titleClicked, this, [this](int, const QString& title) {
        // Titles 库存金额 and 数量备注 are never handed to the sort, so clicking them does nothing.
        if (title != u"库存金额"_s && title != u"数量备注"_s)
            m_sort->TitleClick(title);
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TForm45::SpeedButton1Click);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TForm45::Edit1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TForm45::ComboBox2Change);
    // Up and Down in the search text move the current row; Enter opens the stock-limit dialog.
    new Platform::SearchKeys(Edit1, ClientDataSet1, [this] { SpeedButton1Click(); });
    // The window opens even when a step of its creation fails.
    Platform::runGuarded([this] {
        // The warehouse list is filled first, with the all-warehouses entry selected, so the first
        // search reads a valid warehouse text. Column settings are applied before that search
        // runs.
        ComboBox2DropDown();
        Button2Click();
        Edit1Change();
    });
}

TForm45::~TForm45() {
    // The sort is dropped when the window goes; the sort state itself outlives the window.
    m_sort->Drop();
}

void TForm45::Edit1Change() {
    // The sort is dropped before the rows are replaced, so the new result is not shown in the
    // order of an earlier title click.
    m_sort->Drop();
    OpenStock(std::nullopt);
    // The totals are taken from the rows just opened, so the panels always describe the current
    // search.
    const QStringList panels = stockTotalsPanels(stockTotals(*ClientDataSet1));
    Panels[0]->setText(panels[0]);
    Panels[1]->setText(panels[1]);
}

void TForm45::ComboBox2Change() {
    // With an empty search text, clearing Edit1 would change nothing and emit no textChanged, so
    // the search is run directly. Otherwise clearing it fires textChanged, which runs Edit1Change
    // once.
    if (Edit1->text().trimmed().isEmpty())
        Edit1Change();
    else
        Edit1->clear();
}

void TForm45::SpeedButton4Click() {
    try {
        ClientDataSet1->Refresh();
    } catch (const Platform::DataError&) {
        // 刷 新 shows the rows as they were when the server cannot give them
    }
}

void TForm45::SpeedButton1Click() {
    // The stock-limit dialog is modal and parented to this window. It lives only for the duration
    // of execDialog.
    TForm53 dialog(this);
    Platform::execDialog(dialog);
}

void TForm45::showEvent(QShowEvent* event) {
    StockWindow::showEvent(event);
    Edit1->setFocus();
}

TForm45* Form45() {
    return WindowRegistry::Current<TForm45>();
}

} // namespace Kavrel
