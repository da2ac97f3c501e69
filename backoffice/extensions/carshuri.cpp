/*
 * Builds the vehicle entry box. CarBoxConfig turns each car column into an input, swaps the last
 * two inputs for the Enter order, and marks the required, duplicate-checked, emptied and kept
 * fields. TForm56 applies that config to the shared RecordInputBox, exposes the base's four
 * buttons under the form's names, and adds an 打开 button beneath the inputs. A file chosen there
 * goes to a PictureTransfer bound to the dataset's remote server, and the path it returns is
 * written into 图片路径. Date inputs are shown through CarDate.
 */
#include "backoffice/extensions/carshuri.h"

#include "backoffice/extensions/core/carrecord.h"
#include "backoffice/masterdata/goods/picturepane.h"
#include "backoffice/masterdata/goods/picturetransfer.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/namedcontrols.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace Kavrel {

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

// The label differs from the field only for 车主. Date inputs start at NoCarDate and leave the Enter
// chain. Int inputs take whole numbers and start at "0". A control named ComboBox… becomes a
// choice, and every other input keeps the default kind.
BoxInput carInput(const CarColumn& column) {
    BoxInput input(column.name == u"车主"_s ? u"车主(客户)"_s : column.name, column.name);
    input.name = column.control;
    if (column.type == FieldType::DateTime) {
        input.kind = InputKind::Date;
        input.inEnterChain = false;
        input.initial = Platform::dateText(NoCarDate());
    } else if (column.type == FieldType::Int) {
        input.kind = InputKind::Number;
        input.wholeNumber = true;
        input.initial = u"0"_s;
    } else if (column.control.startsWith(u"ComboBox"_s)) {
        input.kind = InputKind::Choice;
    }
    return input;
}

} // namespace

RecordBoxConfig CarBoxConfig() {
    RecordBoxConfig config;
    config.caption = u"车辆资料输入"_s;
    for (const CarColumn& column : CarColumns())
        config.inputs.append(carInput(column));
    // Enter goes from 常规保养数 through 备注 to 图片路径, the last column but one.
    config.inputs.swapItemsAt(config.inputs.size() - 1, config.inputs.size() - 2);
    // Both flags are looked up by field name, so they follow the column wherever the swap above
    // put it.
    for (BoxInput& input : config.inputs) {
        if (input.field == u"常规保养数"_s) { // empty after an add, and then stored without a value
            input.emptyAfterAdd = true;
            input.emptyIsNothing = true;
        }
        // The assignment runs for every input: 保险公司 alone keeps its text after an add, and every
        // other input has keepAfterAdd cleared.
        input.keepAfterAdd = input.field == u"保险公司"_s;
    }
    // The plate is checked against the other vehicles through CarPlateCheck, and the message given
    // is shown on a clash.
    config.duplicates = {{u"车牌号码"_s, CarPlateCheck(), u"车牌号码已存在!，请重输!"_s}};
    config.required = {{u"车牌号码"_s, u"车牌号码不能为空!，请重输!"_s},
                       {u"车主"_s, u"车主不能为空!，请重输!"_s}};
    config.shopNameField.clear();
    config.columns = 3;
    return config;
}

TForm56::TForm56(const BoxTarget& target)
    : RecordInputBox(target), m_pictures(std::make_unique<PictureTransfer>(target.rows->RemoteServer())) {
    setObjectName(u"Form56"_s);
    Setup(CarBoxConfig());
    // The four BitBtn members are aliases of the base's buttons, not new widgets; NameButtons then
    // gives them the form's object names.
    BitBtn4 = Button1;
    BitBtn3 = Button2;
    BitBtn1 = Button3;
    BitBtn2 = Button4;
    NameButtons(u"BitBtn4"_s, u"BitBtn3"_s, u"BitBtn1"_s, u"BitBtn2"_s);
    // In a blank or copy add the confirm button reads 新增; in edit mode it keeps the base's text.
    if (Mode() != BoxMode::Edit)
        BitBtn4->setText(u"新增"_s);

    SpeedButton2 = makeNamed<QPushButton>(this, "SpeedButton2", u"打开"_s);
    // With autoDefault off the button never becomes the dialog's default, so Enter in a field does
    // not trigger it.
    SpeedButton2->setAutoDefault(false);
    auto* pictureBar = new QHBoxLayout;
    pictureBar->addStretch();
    pictureBar->addWidget(SpeedButton2);
    AreaBelow()->addLayout(pictureBar);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm56::SpeedButton2Click);
    // The size hint is taken after the picture bar is added, so the fixed size includes it and the
    // box cannot be resized.
    setFixedSize(sizeHint());
}

TForm56::~TForm56() = default;

QString TForm56::ShownText(const BoxInput& input, const Field& field) const {
    // A null field is passed on as an empty QVariant, so CarDate shows NoCarDate for it.
    if (input.kind == InputKind::Date)
        return Platform::dateText(CarDate(field.IsNull() ? QVariant() : QVariant(field.AsDateTime())));
    return RecordInputBox::ShownText(input, field);
}

void TForm56::SpeedButton2Click() {
    const QString file = ChoosePictureFile(this);
    // An empty file name stores nothing and leaves 图片路径 as it was.
    if (!file.isEmpty())
        StorePictureFile(file);
}

void TForm56::StorePictureFile(const QString& file) {
    // The path StoreFile returns is what goes into 图片路径, not the local file name.
    SetInputText(u"图片路径"_s, m_pictures->StoreFile(file));
}

} // namespace Kavrel
