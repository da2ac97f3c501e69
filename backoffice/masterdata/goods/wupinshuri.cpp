#include "backoffice/masterdata/goods/wupinshuri.h"

#include "backoffice/masterdata/core/goodssave.h"
#include "backoffice/masterdata/goods/picturetransfer.h"
#include "backoffice/masterdata/goods/wupin.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace Kavrel {

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

const QString kNoUnits = u"select * from kuchun where 名称 = '******'"_s;

// The values of a lookup table's column, in the table's order.
QStringList LookupValues(AppServer* server, const QString& table, const QString& column) {
    ClientDataSet lookup;
    lookup.SetRemoteServer(server);
    lookup.ProviderName = u"DataSetProvider30"_s;
    lookup.CommandText = u"Select * from "_s + table;
    lookup.Open();
    QStringList values;
    const Field* field = lookup.FieldByName(column);
    for (lookup.First(); !lookup.Eof(); lookup.Next())
        values << field->AsString();
    return values;
}

BoxInput Choice(AppServer* server, const QString& label, const QString& field, const QString& table,
                const QString& column = u"名称"_s) {
    QStringList items = LookupValues(server, table, column);
    const QString first = items.value(0);
    items.sort();
    return {label, field, InputKind::Choice, items, first, true};
}

RecordBoxConfig GoodsBoxConfig(AppServer* server) {
    const auto text = [](const QString& label, const QString& field) { return BoxInput{label, field}; };
    const auto number = [](const QString& label, const QString& field, const QString& initial = {}) {
        return BoxInput{label, field, InputKind::Number, {}, initial};
    };
    // 规格 is reached by mouse or Tab only: Enter in 拼音码 passes it by, Enter in 规格 goes on to 品牌名.
    BoxInput pinyin = text(u"拼音码"_s, u"拼音码"_s);
    pinyin.enterGoesTo = u"型号"_s;
    // 类别 starts from the table's first row but, unlike the other lists, is cleared after an add.
    BoxInput category = Choice(server, u"类别"_s, u"类别"_s, u"liebie"_s);
    category.keepAfterAdd = false;
    RecordBoxConfig config;
    config.caption = u"商品资料输入框"_s;
    config.inputs = {
        text(u"编号"_s, u"编号"_s),
        text(u"条码"_s, u"条码"_s),
        text(u"名称"_s, u"名称"_s),
        category,
        Choice(server, u"单位"_s, u"单位"_s, u"dianwei"_s),
        pinyin,
        text(u"规格"_s, u"规格"_s),
        Choice(server, u"品牌名"_s, u"品牌名"_s, u"pinpai"_s),
        text(u"型号"_s, u"型号"_s),
        text(u"厂商"_s, u"厂商"_s),
        Choice(server, u"产地"_s, u"产地"_s, u"qiyu"_s),
        Choice(server, u"供应商"_s, u"供应商"_s, u"gonyinshan"_s, u"供应商名称"_s),
        number(u"提成比率(%)"_s, u"提成比率"_s, u"0"_s),
        number(u"参考进价"_s, u"参考进价"_s),
        number(u"零售价"_s, u"单价"_s),
        number(u"销价1"_s, u"销价1"_s),
        number(u"销价2"_s, u"销价2"_s),
        number(u"销价3"_s, u"销价3"_s),
        number(u"销价4"_s, u"销价4"_s),
        number(u"会员价"_s, u"会员价"_s),
        text(u"图片路径"_s, u"图片路径"_s),
        text(u"备注"_s, u"备注"_s),
        {u"属性"_s, u"属性"_s, InputKind::Choice, {u"非商品"_s, u"商品"_s}, u"商品"_s, true, false},
        Choice(server, u"费用类别"_s, u"费用类别"_s, u"huiyougliebie"_s),
        number(u"自负比例"_s, u"自负比例"_s, u"100"_s),
        {u"自动调价"_s, u"自动调价"_s, InputKind::Choice, {u"否"_s, u"是"_s}, u"否"_s, true, false}};
    config.inputs[23].inEnterChain = false;
    config.inputs[24].inEnterChain = false;
    config.pinyinFrom = u"名称"_s;
    config.pinyinTo = u"拼音码"_s;
    config.shopNameField.clear();
    config.sendAtOnce = false;
    config.afterEditSave = AfterEditSave::DisableSave;
    config.f6SavesWhileDisabled = true;
    return config;
}

} // namespace

TForm8::TForm8(TForm7* list) : RecordInputBox(list) {
    setObjectName(u"Form8"_s);
    AppServer* server = list->ClientDataSet1->RemoteServer();
    m_pictures = std::make_unique<PictureTransfer>(server);
    ClientDataSet2 = new ClientDataSet(this);
    ClientDataSet2->setObjectName(u"ClientDataSet2"_s);
    ClientDataSet2->SetRemoteServer(server);
    ClientDataSet2->ProviderName = u"DataSetProvider42"_s;
    Setup(GoodsBoxConfig(server));
    if (Mode() != BoxMode::Edit)
        Button1->setText(u"新增"_s);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataSet(ClientDataSet2);
    DBGrid1->OnKeyDown = [this](QKeyEvent& key) {
        if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || !DBGrid1->selectedField() ||
            DBGrid1->selectedField()->FieldName() != u"单位"_s)
            return false;
        DBGrid1->sendPickKey(true);
        return true;
    };
    ClientDataSet2->BeforePost = [this](ClientDataSet& units) {
        PrepareUnitRow(units, InputText(u"编号"_s), InputText(u"名称"_s));
    };
    SpeedButton1 = new QPushButton(u">"_s, this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton2 = new QPushButton(u"打开"_s, this);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setMinimumSize(360, 360);
    Image1->hide();
    auto* grid = static_cast<QGridLayout*>(layout());
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(u"多单位设置(F8删除)"_s, this), row, 0, 1, 2);
    grid->addWidget(SpeedButton2, row, 2);
    grid->addWidget(SpeedButton1, row, 3);
    grid->addWidget(DBGrid1, row + 1, 0, 1, 4);
    grid->addWidget(Image1, 0, 4, row + 2, 1);
    // 属性, 费用类别, 自负比例 and 自动调价 are loaded and written but never shown.
    for (const QString& field : {u"属性"_s, u"费用类别"_s, u"自负比例"_s, u"自动调价"_s}) {
        QWidget* input = Input(field);
        input->hide();
        for (QLabel* label : findChildren<QLabel*>()) {
            if (label->buddy() == input)
                label->hide();
        }
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(642, sizeHint().height());

    connect(Button3, &QPushButton::clicked, this, [this] { LoadUnits(), SpeedButton3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { LoadUnits(), SpeedButton3Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm8::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm8::SpeedButton2Click);
    // F8 deletes a unit row.
    new KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F8) {
            DeleteUnitRow();
            return true;
        }
        return false;
    });
    LoadUnits();
}

TForm8::~TForm8() = default;

void TForm8::LoadUnits() {
    ClientDataSet2->Close();
    if (Mode() == BoxMode::Edit) {
        ClientDataSet2->CommandText = u"select * from kuchun where 名称 = ? and fujia = '1'"_s;
        ClientDataSet2->Params() = {{QString(), FieldType::Text, List().FieldByName(u"名称"_s)->AsString()}};
    } else {
        ClientDataSet2->CommandText = kNoUnits;
        ClientDataSet2->Params().clear();
    }
    ClientDataSet2->Open();
    const QStringList shown{u"条码"_s,  u"单位"_s,  u"库存数量"_s, u"规格"_s,  u"单价"_s,
                            u"销价1"_s, u"销价2"_s, u"销价3"_s,    u"销价4"_s, u"会员价"_s};
    for (Field* field : ClientDataSet2->Fields())
        field->Visible = shown.contains(field->FieldName());
    ClientDataSet2->FieldByName(u"库存数量"_s)->DisplayLabel = u"数量"_s;
    ClientDataSet2->FieldByName(u"单价"_s)->DisplayLabel = u"零售价"_s;
    Field* unit = ClientDataSet2->FieldByName(u"单位"_s);
    unit->OnChange = [this](Field& changed) {
        if (changed.AsString().trimmed() != InputText(u"单位"_s).trimmed())
            return;
        informationBox(u"单位名不能相同!"_s);
        QTimer::singleShot(0, this, [this] {
            ClientDataSet2->Cancel();
            DBGrid1->setSelectedField(u"单位"_s);
        });
    };
    ClientDataSet2->NotifyFieldsChanged();
    DBGrid1->refreshColumns();
    DBGrid1->setPickList(u"单位"_s, LookupValues(ClientDataSet2->RemoteServer(), u"dianwei"_s, u"名称"_s));
}

void TForm8::DeleteUnitRow() {
    if (ClientDataSet2->IsEmpty() || !questionBox(u"确实要删除此记录吗?"_s))
        return;
    ClientDataSet2->Delete();
}

bool TForm8::BitBtn4Click() {
    GoodsTexts texts;
    for (const QString& field : GoodsBoxFields())
        texts.insert(field, InputText(field));
    const GoodsSaveOutcome outcome =
        SaveGoods(List().RemoteServer(), List(), *ClientDataSet2, texts, GoodsBoxMode(int(Mode())));
    if (!outcome.saved) {
        if (outcome.checkStop)
            informationBox(outcome.message, u"提示信息!"_s);
        else
            errorBox(outcome.message);
        if (QWidget* input = Input(outcome.focusField))
            input->setFocus();
        return false;
    }
    AfterSave();
    return true;
}

void TForm8::AfterSave() {
    if (Mode() == BoxMode::Edit) {
        Button1->setEnabled(false);
        return;
    }
    if (Mode() == BoxMode::Add) {
        for (const BoxInput& input : Config().inputs) {
            if (!input.keepAfterAdd)
                SetInputText(input.field, QString());
        }
        SetInputText(u"自负比例"_s, u"100"_s);
    }
    LoadUnits();
    Input(u"编号"_s)->setFocus();
}

void TForm8::SpeedButton1Click() {
    const bool open = Image1->isHidden();
    Image1->setVisible(open);
    SpeedButton1->setText(open ? u"<"_s : u">"_s);
    resize(open ? 1052 : 642, height());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    if (open)
        SpeedButton3Click();
}

void TForm8::SpeedButton3Click() {
    const QString path = InputText(u"图片路径"_s);
    if (!path.trimmed().isEmpty())
        ShowPicture(m_pictures->Fetch(path));
}

void TForm8::ShowPicture(const QByteArray& bytes) {
    const QImage picture = DecodePicture(bytes);
    Image1->setPixmap(QPixmap::fromImage(ScaledForDisplay(picture, Image1->minimumSize())));
}

void TForm8::SpeedButton2Click() {
    QFileDialog dialog(this, u"打开"_s);
    dialog.setNameFilters({u"All (*.jpg *.jpeg *.bmp)"_s, u"JPEG Image File (*.jpg)"_s,
                           u"JPEG Image File (*.jpeg)"_s, u"Bitmaps (*.bmp)"_s});
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    StorePictureFile(dialog.selectedFiles().first());
}

void TForm8::StorePictureFile(const QString& file) {
    const QByteArray bytes = ReadPictureFile(file);
    const QString path = QFileInfo(file).absoluteFilePath();
    SetInputText(u"图片路径"_s, path);
    m_pictures->Store(path, bytes);
    ShowPicture(m_pictures->Fetch(path));
}

} // namespace Kavrel
