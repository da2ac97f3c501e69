/*
 * Builds the goods list window TForm7 on the shared master-list machinery: GoodsListConfig
 * supplies the columns, search modes, print layout, pick actions, row colouring and delete step,
 * and the constructor adds an F2 shortcut and the picture pane. A double-click drills into
 * category rows and otherwise uses the base handling; deletion goes through the rules' goods
 * delete and then refreshes; the window's own refresh swallows DataError. Adds, copy-adds and
 * edits open a TForm8 box.
 */
#include "backoffice/masterdata/goods/wupin.h"

#include "backoffice/masterdata/core/goodsqueries.h"
#include "backoffice/masterdata/core/goodsrows.h"
#include "backoffice/masterdata/core/pickedgoods.h"
#include "backoffice/masterdata/goods/picturepane.h"
#include "backoffice/masterdata/goods/wupinshuri.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "rules/masterdata/factku.h"
#include "rules/providers/catalogue.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

const WindowRegistration<TForm7> wupinRegistration;

QList<ListField> goodsFields() {
    const QString price = u"0.000"_s;
    QList<ListField> fields{
        {u"编号"_s, {}, FieldType::Text, 20, 10},
        {u"条码"_s, {}, FieldType::Text, 20, 14},
        {u"名称"_s, {}, FieldType::Text, 60},
    };
    // Sizes 34 through 44 inclusive give eleven columns, 码34 to 码44.
    for (int size = 34; size <= 44; ++size)
        fields.append({u"码%1"_s.arg(size), {}, FieldType::Int, 0, 0, false});
    fields.append({u"单位"_s, {}, FieldType::Text, 10, 4});
    // The column kushulian is titled 库存.
    fields.append({u"kushulian"_s, u"库存"_s, FieldType::Float, 0, 8, true, u"0.00"_s});
    fields.append({u"库存数量"_s, {}, FieldType::Money, 0, 0, false});
    for (const QString& name : {u"类别"_s, u"品牌名"_s, u"规格"_s, u"拼音码"_s, u"型号"_s, u"厂商"_s})
        fields.append({name, {}, FieldType::Text, 20, 10});
    fields.append({u"单价"_s, u"零售价"_s, FieldType::Money, 0, 0, true, price});
    for (const QString& name : {u"销价1"_s, u"销价2"_s, u"销价3"_s, u"销价4"_s})
        fields.append({name, {}, FieldType::Money, 0, 0, true, price});
    fields.append({u"会员价"_s, {}, FieldType::Float, 0, 0, true, price});
    fields.append({u"参考进价"_s, {}, FieldType::Money, 0, 0, true, price});
    for (const QString& name : {u"进货均价"_s, u"最近进价"_s, u"最近销价"_s})
        fields.append({name, {}, FieldType::Money});
    fields.append({u"是否消耗品"_s, {}, FieldType::Bool, 0, 0, false, u"是;否"_s});
    fields.append({u"产地"_s, {}, FieldType::Text, 50});
    for (const QString& name : {u"路径"_s, u"母路径"_s, u"子路径"_s})
        fields.append({name, {}, FieldType::Text, 120, 0, false});
    fields.append({u"仓库"_s, {}, FieldType::Text, 50, 0, false});
    fields.append({u"库存上限"_s, {}, FieldType::Float});
    fields.append({u"库存下限"_s, {}, FieldType::Float});
    fields.append({u"图片路径"_s, {}, FieldType::Text, 100});
    fields.append({u"供应商"_s, {}, FieldType::Text, 30});
    fields.append({u"提成比率"_s, {}, FieldType::Money, 0, 6});
    fields.append({u"属性"_s, {}, FieldType::Text, 10});
    fields.append({u"备注"_s, {}, FieldType::Text, 80, 26});
    fields.append({u"fujia"_s, {}, FieldType::Bool, 0, 0, false});
    fields.append({u"自负比例"_s, {}, FieldType::Money, 0, 0, true, u"0.00"_s});
    fields.append({u"费用类别"_s, {}, FieldType::Text, 20});
    fields.append({u"自动调价"_s, {}, FieldType::Bool, 0, 0, true, u"是;否"_s});
    return fields;
}

// Category rows stand out in the list.
QColor categoryRowColor(const ClientDataSet& goods, int row) {
    const int childPath = goods.FieldByName(u"子路径"_s)->Index();
    // A row counts as a category when 子路径 holds non-blank text; an invalid QColor leaves the row
    // in the default colour.
    const bool category = !goods.ValueAt(row, childPath).toString().trimmed().isEmpty();
    return category ? colorFromValue(kCategoryRowColor) : QColor();
}

// The gift window (66) and the promotion-price window (76) get the goods as a new row of their list.
PickAction appendTo(const QString& windowClass, bool withPrice) {
    PickAction action;
    action.windowClass = windowClass;
    // withPrice is captured by value; the asking window's data set is found by the object name
    // ClientDataSet1, and when it has none nothing is appended. Without a Form1 the operator name
    // is empty.
    action.apply = [withPrice](QWidget& asker, ClientDataSet& list) {
        if (auto* target = asker.findChild<ClientDataSet*>(u"ClientDataSet1"_s))
            AppendPickedGoods(*target, list, withPrice, Form1() ? Form1()->CurrentOperator() : QString(),
                              QDateTime::currentDateTime());
    };
    return action;
}

} // namespace

MasterListConfig GoodsListConfig() {
    // A function-level static, so every goods list built from this config shares one sort state.
    static const auto sortState = std::make_shared<SortState>();
    MasterListConfig config;
    config.caption = u"商品资料"_s;
    config.provider = Rules::Providers::kGoods;
    config.table = u"kuchun"_s;
    config.fields = goodsFields();
    config.searchModes = GoodsSearchModes();
    config.unknownMode = UnknownMode::LastStatement;
    config.searchOnModeChange = true;
    // The titles 零售价, 批发, 商场 and 分店 are paired with the fields 单价, 销价1, 销价2 and 销价3.
    config.titleAliases = {
        {u"零售价"_s, u"单价"_s}, {u"批发"_s, u"销价1"_s}, {u"商场"_s, u"销价2"_s}, {u"分店"_s, u"销价3"_s}};
    config.columnSetupCode = 905;
    config.columnTitle = u"商品资料表"_s;
    config.printout = {
        u"商品资料表"_s, {u"零售价"_s, u"销价1"_s, u"销价2"_s, u"销价3"_s, u"销价4"_s, u"会员价"_s}, false};
    // Pick code 66 appends to a TForm35 without the price, 76 to a TForm44 with it.
    config.picks = {{66, appendTo(u"TForm35"_s, false)}, {76, appendTo(u"TForm44"_s, true)}};
    config.sortState = sortState;
    config.rowColor = categoryRowColor;
    config.addMenu = true;
    config.deleteStep = GoodsRowDeleteStep;
    return config;
}

TForm7::TForm7(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form7"_s);
    Setup(GoodsListConfig());

    // WidgetWithChildrenShortcut lets F2 fire only while focus is inside this window.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F2), this, this, &TForm7::MarkExtraUnit);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);

    // A right click in the grid shows the current row's picture; the splitter is read back as the
    // pane's parent once PlacePicturePane has placed it, and the label pointers are the pane's
    // own.
    ScrollBox1 = PlacePicturePane(*this, [this] { Button3Click(); });
    Splitter1 = qobject_cast<QSplitter*>(ScrollBox1->parentWidget());
    Image1 = ScrollBox1->Image1;
    Label1 = ScrollBox1->Label1;
    Label2 = ScrollBox1->Label2;
}

TForm7::~TForm7() = default;

void TForm7::SpeedButton9Click() {
    // Goods rows have a blank 子路径, so the drill-down does nothing on them.
    const QString path = ClientDataSet1->FieldByName(u"子路径"_s)->AsString();
    if (!path.trimmed().isEmpty())
        OpenQuery(*ClientDataSet1, CategoryMembersQuery(path));
}

void TForm7::DBGrid1DblClick() {
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty())
        return;
    // A category row drills in instead of being picked; every other row takes the base
    // double-click.
    if (CurrentRowKind(*ClientDataSet1) == GoodsRowKind::Category) {
        SpeedButton9Click();
        return;
    }
    MasterListWindow::DBGrid1DblClick();
}

// The goods item goes at once with its extra units; the list then shows what is stored, or says why it
// cannot while changes wait to be saved.
void TForm7::DeleteCurrent() {
    // The delete goes by 名称, not by 编号.
    Rules::DeleteGoods(ClientDataSet1->RemoteServer(), ClientDataSet1->FieldByName(u"名称"_s)->AsString());
    // The base refresh is called, not this class's override, so a DataError from it is not
    // swallowed here.
    MasterListWindow::SpeedButton4Click();
}

void TForm7::SpeedButton4Click() {
    try {
        Reload();
    } catch (const DataError&) {
        // refused while cached changes wait; the next search shows the list as stored
    }
}

void TForm7::MarkExtraUnit() {
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty())
        return;
    // The check runs before the question, so a row that may not become an extra unit never reaches
    // the Yes/No box.
    if (!MayBecomeExtraUnit(*ClientDataSet1)) {
        informationBox(u"只有与另一商品同名的商品记录才能加入多单位!"_s);
        return;
    }
    // Only a Yes answer goes on.
    if (messageBox(u"把此记录加入多单位吗?"_s, u"提示信息"_s, 36) != IdYes)
        return;
    ClientDataSet1->Edit();
    ClientDataSet1->FieldByName(u"fujia"_s)->SetAsBoolean(true);
    ClientDataSet1->Post();
    // The flag change is sent at once rather than left among cached changes.
    SendChangeLog();
}

void TForm7::Button3Click() {
    // A blank 图片路径 shows the hint labels; a DataError from the fetch reaches the caller.
    ScrollBox1->ShowPath(ClientDataSet1->FieldByName(u"图片路径"_s)->AsString());
}

QDialog* TForm7::CreateInputBox(const BoxTarget& target) {
    return new TForm8(target);
}

TForm7* Form7() {
    // Answers whatever the window registry holds as the current TForm7.
    return WindowRegistry::Current<TForm7>();
}

} // namespace Kavrel
