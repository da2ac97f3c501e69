/*
 * Builds TForm8, the goods input box, on RecordInputBox: GoodsBoxConfig lists the inputs, lookup
 * choices and checks, and the constructor adds a second data set holding the goods item's extra
 * units under a grid, plus a picture label beside the inputs. LoadUnits reopens the unit rows when
 * the box opens, on each navigation and after an add. Store hands the entered texts, the unit rows
 * and the mode to StoreGoods. Pictures travel through the box's own PictureTransfer, are decoded
 * in memory and are scaled into Image1.
 */
#include "backoffice/masterdata/goods/wupinshuri.h"

#include "backoffice/masterdata/core/columnvalues.h"
#include "backoffice/masterdata/core/goodsqueries.h"
#include "backoffice/masterdata/core/goodssave.h"
#include "backoffice/masterdata/goods/picturepane.h"
#include "backoffice/masterdata/goods/picturetransfer.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/placement.h"
#include "rules/providers/catalogue.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace Kavrel {

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

// The values of a lookup table's column, in the table's order.
QStringList LookupValues(AppServer* server, const QString& table, const QString& column) {
    // Reads the whole table through the any-SQL provider and keeps one column's values.
    return ColumnValues(server, Rules::Providers::kAnySql, {u"Select * from "_s + table, {}}, column);
}

BoxInput Choice(AppServer* server, const QString& label, const QString& field, const QString& table,
                const QString& column = u"名称"_s) {
    QStringList items = LookupValues(server, table, column);
    const QString first = items.value(0);
    // The initial value is taken before sorting, so it stays the table's first row: a table
    // ordered B, A, C starts at B and offers A, B, C.
    items.sort();
    return {label, field, InputKind::Choice, items, first, true};
}

RecordBoxConfig GoodsBoxConfig(AppServer* server) {
    const auto text = [](const QString& label, const QString& field) { return BoxInput{label, field}; };
    // Number boxes left empty store nothing; the price the row has none of shows empty.
    const auto number = [](const QString& label, const QString& field, const QString& initial = {}) {
        BoxInput input{label, field, InputKind::Number, {}, initial};
        input.emptyIsNothing = true;
        return input;
    };
    const auto hidden = [](BoxInput input) {
        input.hidden = true;
        return input;
    };
    // 规格 is reached by mouse or Tab only: Enter in 拼音码 passes it by, Enter in 规格 goes on to 品牌名.
    BoxInput pinyin = text(u"拼音码"_s, u"拼音码"_s);
    pinyin.enterGoesTo = u"型号"_s;
    // 类别 starts from the table's first row but, unlike the other lists, empties after an add; so does
    // 提成比率, which starts at "0".
    BoxInput category = Choice(server, u"类别"_s, u"类别"_s, u"liebie"_s);
    category.keepAfterAdd = false;
    category.emptyAfterAdd = true;
    BoxInput commission = number(u"提成比率(%)"_s, u"提成比率"_s, u"0"_s);
    commission.emptyAfterAdd = true;
    RecordBoxConfig config;
    config.caption = u"商品资料输入框"_s;
    config.inputs = {
        text(u"编号"_s, u"编号"_s), text(u"条码"_s, u"条码"_s), text(u"名称"_s, u"名称"_s), category,
        Choice(server, u"单位"_s, u"单位"_s, u"dianwei"_s), pinyin, text(u"规格"_s, u"规格"_s),
        Choice(server, u"品牌名"_s, u"品牌名"_s, u"pinpai"_s), text(u"型号"_s, u"型号"_s),
        text(u"厂商"_s, u"厂商"_s), Choice(server, u"产地"_s, u"产地"_s, u"qiyu"_s),
        Choice(server, u"供应商"_s, u"供应商"_s, u"gonyinshan"_s, u"供应商名称"_s), commission,
        number(u"参考进价"_s, u"参考进价"_s), number(u"零售价"_s, u"单价"_s), number(u"销价1"_s, u"销价1"_s),
        number(u"销价2"_s, u"销价2"_s), number(u"销价3"_s, u"销价3"_s), number(u"销价4"_s, u"销价4"_s),
        number(u"会员价"_s, u"会员价"_s), text(u"图片路径"_s, u"图片路径"_s), text(u"备注"_s, u"备注"_s),
        // Loaded and written, never shown.
        hidden({u"属性"_s, u"属性"_s, InputKind::Choice, {u"非商品"_s, u"商品"_s}, u"商品"_s, true}),
        hidden(Choice(server, u"费用类别"_s, u"费用类别"_s, u"huiyougliebie"_s)),
        hidden(number(u"自负比例"_s, u"自负比例"_s, u"100"_s)),
        hidden({u"自动调价"_s, u"自动调价"_s, InputKind::Choice, {u"否"_s, u"是"_s}, u"否"_s, true})};
    // Duplicate and required-field checks both come from the goods record rules.
    config.duplicates = GoodsRecordRules().duplicates;
    config.required = GoodsRecordRules().required;
    config.pinyinFrom = u"名称"_s;
    config.pinyinTo = u"拼音码"_s;
    config.shopNameField.clear();
    config.sendAtOnce = false;
    config.afterEditSave = AfterEditSave::DisableSave;
    config.f6SavesWhileDisabled = true;
    config.resizable = true;
    return config;
}

// The unit grid's columns, in the order the box lays them down.
const QStringList& UnitColumns() {
    // Only these ten columns are made visible in the unit grid; LoadUnits hides every other field.
    static const QStringList columns{u"条码"_s,  u"单位"_s,  u"库存数量"_s, u"规格"_s,  u"单价"_s,
                                     u"销价1"_s, u"销价2"_s, u"销价3"_s,    u"销价4"_s, u"会员价"_s};
    return columns;
}

} // namespace

TForm8::TForm8(const BoxTarget& target) : RecordInputBox(target) {
    setObjectName(u"Form8"_s);
    // The unit rows and the picture transfer both use the server of the list's rows.
    AppServer* server = target.rows->RemoteServer();
    m_pictures = std::make_unique<PictureTransfer>(server);
    ClientDataSet2 = makeNamed<ClientDataSet>(this, "ClientDataSet2");
    ClientDataSet2->SetRemoteServer(server);
    ClientDataSet2->ProviderName = Rules::Providers::kGoodsUnits;
    Setup(GoodsBoxConfig(server));
    // In add and copy-add modes the save button reads 新增.
    if (Mode() != BoxMode::Edit)
        Button1->setText(u"新增"_s);

    DBGrid1 = makeNamed<DBGrid>(this, "DBGrid1");
    DBGrid1->setColumnOrder(UnitColumns());
    DBGrid1->setDataSet(ClientDataSet2);
    DBGrid1->setStartsFirstRow(true); // a goods item's first extra unit is typed straight in
    DBGrid1->OnKeyDown = [this](QKeyEvent& key) {
        // Enter on the 单位 column goes to the grid's pick key and is consumed; other keys and
        // columns return false and are handled normally.
        if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || !DBGrid1->selectedField() ||
            DBGrid1->selectedField()->FieldName() != u"单位"_s)
            return false;
        DBGrid1->sendPickKey(true);
        return true;
    };
    ClientDataSet2->BeforePost = [this](ClientDataSet& units) {
        // Each unit row takes the box's currently entered 编号 and 名称 just before it posts, so its
        // units follow what is typed above.
        PrepareUnitRow(units, EnteredText(u"编号"_s), EnteredText(u"名称"_s));
    };
    SpeedButton1 = makeNamed<QPushButton>(this, "SpeedButton1", u">"_s);
    SpeedButton2 = makeNamed<QPushButton>(this, "SpeedButton2", u"打开"_s);
    Image1 = makeNamed<QLabel>(this, "Image1");
    Image1->setMinimumSize(360, 360);
    Image1->hide();
    auto* unitBar = new QHBoxLayout;
    unitBar->addWidget(new QLabel(u"多单位设置(F8删除)"_s, this), 1);
    unitBar->addWidget(SpeedButton2);
    unitBar->addWidget(SpeedButton1);
    AreaBelow()->addLayout(unitBar);
    AreaBelow()->addWidget(DBGrid1);
    AreaBeside()->addWidget(Image1);
    // 642 is also the closed width that SpeedButton1Click returns to.
    resize(642, sizeHint().height());

    // After each navigation the units are reloaded first and then the picture of the new row is
    // fetched.
    connect(this, &RecordInputBox::navigated, this, [this] { LoadUnits(), SpeedButton3Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm8::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm8::SpeedButton2Click);
    LoadUnits();
}

TForm8::~TForm8() = default;

void TForm8::LoadUnits() {
    // In edit mode the units of the list row's 名称 are loaded; in the add modes no name is given,
    // so a new item starts with no units.
    OpenQuery(*ClientDataSet2, ExtraUnitsQuery(Mode() == BoxMode::Edit
                                                   ? std::optional(List().FieldByName(u"名称"_s)->AsString())
                                                   : std::nullopt));
    for (Field* field : ClientDataSet2->Fields())
        field->Visible = UnitColumns().contains(field->FieldName());
    ClientDataSet2->FieldByName(u"库存数量"_s)->DisplayLabel = u"数量"_s;
    ClientDataSet2->FieldByName(u"单价"_s)->DisplayLabel = u"零售价"_s;
    Field* unit = ClientDataSet2->FieldByName(u"单位"_s);
    unit->OnChange = [this](Field& changed) {
        // Only a unit name equal, blanks aside, to the box's own 单位 is refused.
        if (changed.AsString().trimmed() != InputText(u"单位"_s).trimmed())
            return;
        informationBox(u"单位名不能相同!"_s);
        // The cancel runs after the field change has returned rather than inside the field's own
        // change handler, and the grid is then put back on 单位.
        QTimer::singleShot(0, this, [this] {
            ClientDataSet2->Cancel();
            DBGrid1->setSelectedField(u"单位"_s);
        });
    };
    // After the visibility and title changes the columns are rebuilt, and the 单位 pick list is read
    // from dianwei each time the units load.
    ClientDataSet2->NotifyFieldsChanged();
    DBGrid1->refreshColumns();
    DBGrid1->setPickList(u"单位"_s, LookupValues(ClientDataSet2->RemoteServer(), u"dianwei"_s, u"名称"_s));
}

void TForm8::DeleteUnitRow() {
    // An empty unit set or a No answer deletes nothing.
    if (ClientDataSet2->IsEmpty() || !questionBox(u"确实要删除此记录吗?"_s))
        return;
    ClientDataSet2->Delete();
}

bool TForm8::KeyDown(QKeyEvent& key) {
    // Every key other than F8 goes to the base box.
    if (key.key() != Qt::Key_F8)
        return RecordInputBox::KeyDown(key);
    DeleteUnitRow();
    return true;
}

bool TForm8::Store() {
    GoodsTexts texts;
    // Each field GoodsBoxFields names is filled from the box's entered text.
    for (const QString& field : GoodsBoxFields())
        texts.insert(field, EnteredText(field));
    const GoodsSaveOutcome outcome =
        StoreGoods(List().RemoteServer(), List(), *ClientDataSet2, texts, Mode());
    // On failure the message is shown and false is returned, so the save reports that nothing was
    // stored.
    if (!outcome.saved) {
        errorBox(outcome.message);
        return false;
    }
    if (Mode() != BoxMode::Edit)
        LoadUnits(); // the next goods item starts without units
    return true;
}

bool TForm8::Modified() const {
    // Counts as changed while a unit row is being edited or while unit changes are cached, as well
    // as when the inputs changed.
    return RecordInputBox::Modified() || ClientDataSet2->Modified() || ClientDataSet2->ChangeCount() > 0;
}

void TForm8::SpeedButton1Click() {
    const bool open = Image1->isHidden();
    Image1->setVisible(open);
    SpeedButton1->setText(open ? u"<"_s : u">"_s);
    // The box's least width follows the picture at once, else a shown box could not narrow again.
    layout()->activate();
    // Open is 1052 wide, closed 642, and the box is centred again after each change.
    resize(open ? 1052 : 642, height());
    CentreOnScreen(*this);
    // Only opening the panel fetches the picture; closing it leaves the last one in Image1.
    if (open)
        SpeedButton3Click();
}

void TForm8::SpeedButton3Click() {
    const QString path = InputText(u"图片路径"_s);
    // A blank path fetches nothing; Fetch and DecodePicture throw DataError.
    if (!path.trimmed().isEmpty())
        ShowPicture(m_pictures->Fetch(path));
}

void TForm8::ShowPicture(const QByteArray& bytes) {
    const QImage picture = DecodePicture(bytes);
    // Scaled into Image1's 360 by 360 minimum: 800x400 becomes 360x180.
    Image1->setPixmap(QPixmap::fromImage(ScaledForDisplay(picture, Image1->minimumSize())));
}

void TForm8::SpeedButton2Click() {
    const QString file = ChoosePictureFile(this);
    // A cancelled dialog gives an empty name and stores nothing.
    if (!file.isEmpty())
        StorePictureFile(file);
}

void TForm8::StorePictureFile(const QString& file) {
    const QString path = m_pictures->StoreFile(file);
    // The server's full path goes into 图片路径, and the picture is then fetched back from the server,
    // so what shows is what the server holds.
    SetInputText(u"图片路径"_s, path);
    ShowPicture(m_pictures->Fetch(path));
}

} // namespace Kavrel
