// The goods beside the lines: the search as the text is typed, the stock per warehouse of the current
// goods, sorting by a column title, the barcode box, a typed goods code, and adding the current goods
// as a line.

#include "backoffice/bills/dangcuancha.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/listwindows/titleclicksort.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "rules/bills/billgoods.h"

#include <QKeyEvent>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::OpenQuery;

void TForm9::ConnectGoods() {
    connect(Edit3, &QLineEdit::textChanged, this, &TForm9::Edit3Change);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &TForm9::DBGrid2DblClick);
    connect(DBGrid2, &Platform::DBGrid::titleClicked, this, &TForm9::DBGrid2TitleClick);
    DBGrid2->OnKeyDown = [this](QKeyEvent& key) { return DBGrid2KeyPress(key); };
    // The stock follows the current goods, also onto the first row of a new search.
    ClientDataSet2->AfterScroll = [this](ClientDataSet&) { ClientDataSet2AfterScroll(); };
    ClientDataSet2->AfterOpen = [this](ClientDataSet&) { ClientDataSet2AfterScroll(); };
    for (QLineEdit* box : {Edit3, Edit9})
        box->installEventFilter(this);
}

void TForm9::Edit3Change() {
    m_addedSearch.clear();
    m_sort->Drop();
    ShowDropDown(false);
    OpenQuery(*ClientDataSet2, Rules::BillGoodsSearch(ComboBox5->currentText(), Edit3->text()));
}

// Up and Down in the search box move the goods list; Enter adds the current goods.
bool TForm9::GoodsKey(QObject* box, QKeyEvent& key) {
    const bool enter = IsEnter(key);
    if (box == Edit9) {
        if (enter)
            Edit9KeyPress();
        return enter;
    }
    switch (key.key()) {
    case Qt::Key_Up:
        ClientDataSet2->Prior();
        return true;
    case Qt::Key_Down:
        ClientDataSet2->Next();
        return true;
    default:
        if (enter)
            AddSearchedGoods();
        return enter;
    }
}

// The search box comes back for the next code with the last one selected, so that the code typed
// replaces it instead of running on behind it.
void TForm9::Edit3Enter() {
    Edit3->selectAll();
}

// Enter in the search box adds the goods found. Enter once more on the search whose goods were just added,
// nothing typed or picked since, is more likely a key pressed twice than the same goods wanted on a second
// line: it asks first, 否 by default, and the search stays selected for the next code.
void TForm9::AddSearchedGoods() {
    if (!m_addedSearch.isEmpty() && Edit3->text() == m_addedSearch &&
        !Platform::questionBox(
            u"商品“%1”刚加入单据，再加一行吗?"_s.arg(ClientDataSet2->FieldByName(u"名称"_s)->AsString()))) {
        Edit3->selectAll();
        return;
    }
    const QString search = Edit3->text();
    if (DBGrid2DblClick())
        m_addedSearch = search;
}

// Enter in the goods list adds the current goods.
bool TForm9::DBGrid2KeyPress(QKeyEvent& key) {
    if (!IsEnter(key))
        return false;
    DBGrid2DblClick();
    return true;
}

void TForm9::ClientDataSet2AfterScroll() {
    m_addedSearch.clear();
    if (windowTitle() == Rules::kPriceAdjustmentCaption)
        return;
    OpenQuery(*ClientDataSet26, Rules::StockOfGoods(ClientDataSet2->FieldByName(u"名称"_s)->AsString()));
}

void TForm9::DBGrid2TitleClick(int, const QString& title) {
    m_sort->TitleClick(title);
}

void TForm9::Edit9KeyPress() {
    OpenQuery(*ClientDataSet2, Rules::GoodsByBarcode(Edit9->text()));
    switch (ClientDataSet2->RecordCount()) {
    case 0:
        Platform::informationBox(u"条码不存在。"_s);
        Edit9->setFocus();
        break;
    case 1:
        // Refused before a partner is chosen: the scan stays, selected, for Enter once there is one.
        if (!DBGrid2DblClick()) {
            Edit9->selectAll();
            break;
        }
        Edit9->clear();
        Edit9->setFocus();
        break;
    default:
        // Several goods share the barcode: the goods list shows them for a pick.
        if (Panel3->width() < 10) {
            m_panelWidth = width() / 2;
            Splitter2->setSizes({m_panelWidth, width() - m_panelWidth});
        }
        break;
    }
}

// A goods code typed into a line brings that goods into the line.
void TForm9::CodeTyped(const QString& code) {
    OpenQuery(*ClientDataSet2, Rules::GoodsByCode(code));
    if (ClientDataSet2->IsEmpty()) {
        Platform::informationBox(u"编号不存在。"_s);
        return;
    }
    const Rules::FlagScope guard(m_lines->codeChangeGuard, true);
    DBGrid2DblClick();
}

// The add-line routine: the current goods into the current empty line or a new one; false when the goods
// went into no line.
bool TForm9::DBGrid2DblClick() {
    if (!ClientDataSet2->Active() || ClientDataSet2->IsEmpty())
        return false;
    if (Edit2->text().trimmed().isEmpty()) {
        Platform::informationBox(u"请选择往来单位!"_s, u"提示信息!"_s);
        Edit2->setFocus();
        return false;
    }
    if (CheckBox1->isChecked() && windowTitle() == Rules::kPriceAdjustmentCaption) {
        m_pricing->AddAllLines(*ClientDataSet2);
        return true;
    }
    const Rules::AddedLine added = m_pricing->AddLine(*ClientDataSet2);
    if (added.belowCost)
        Platform::informationBox(u"销售价低于最近进价!"_s, u"提示信息!"_s);
    DBGrid1->setFocus();
    const bool priced = ClientDataSet1->FieldByName(u"领取数量"_s)->Visible;
    DBGrid1->setSelectedField(priced ? u"领取数量"_s : u"开单价"_s);
    return true;
}

void TForm9::ShowGoodsQuery() {
    TForm66 query(this);
    Platform::execDialog(query);
}

} // namespace Kavrel
