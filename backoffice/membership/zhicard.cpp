/*
 * Builds the card-making window. A panel of boxes holds the validity period, the card number
 * range, the step, the issue amount, the level and the name. A read-only grid over ClientDataSet2,
 * the batch-entry dataset, shows the cards a batch produces. ClientDataSet1 reads the level table
 * and fills the level combo, read again on every drop-down and every activation. 生成 gathers the
 * boxes into CardBatchBoxes and lets PrepareCardBatch check and adjust them. It writes the
 * adjusted end number and step back into their boxes, checks the level against ClientDataSet1, and
 * only then runs the batch into ClientDataSet2.
 */
#include "backoffice/membership/zhicard.h"

#include "backoffice/membership/core/cardbatch.h"
#include "backoffice/membership/membercontrols.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/membership/cardrecord.h"
#include "rules/providers/catalogue.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

// Static registration, so Form33() can return the instance the registry tracks.
const WindowRegistration<TForm33> zhicardRegistration;

// The columns the grid shows, with their widths; the other fields of the card stay hidden.
const QList<std::pair<QString, int>>& zhicardShownColumns() {
    // Function-local static, built on the first call and returned by reference.
    static const QList<std::pair<QString, int>> columns{
        {u"卡号"_s, 14},     {u"名称"_s, 12},    {u"制卡日期"_s, 18}, {u"生效日期"_s, 18},
        {u"失效日期"_s, 18}, {u"卡状态"_s, 8},   {u"卡等级"_s, 8},    {u"折扣率"_s, 6},
        {u"发卡金额"_s, 8},  {u"是否储值"_s, 6}, {u"是否积分"_s, 6},  {u"操作员"_s, 8}};
    return columns;
}

} // namespace

TForm33::TForm33(QWidget* parent) : QWidget(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form33"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"制卡"_s);

    // Here ClientDataSet1 reads the levels, while ClientDataSet2 receives the batch.
    ClientDataSet1 = NewMemberDataSet(this, u"ClientDataSet1"_s, Rules::Providers::kLevels);
    ClientDataSet2 = NewMemberDataSet(this, u"ClientDataSet2"_s, Rules::Providers::kBatchEntry);
    // Declares every card record column except the last three; each FieldByName below needs its
    // name among them.
    Rules::DeclareCardRecord(*ClientDataSet2, Rules::CardRecordColumnCount() - 3);
    // Hides everything first, then reveals exactly the listed columns with their widths.
    for (Platform::Field* field : ClientDataSet2->Fields())
        field->Visible = false;
    for (const auto& [name, width] : zhicardShownColumns()) {
        Platform::Field* field = ClientDataSet2->FieldByName(name);
        field->Visible = true;
        field->DisplayWidth = width;
    }
    Rules::ShowCardFlags(*ClientDataSet2);
    ClientDataSet2->FieldByName(u"发卡金额"_s)->DisplayFormat = u"0.00"_s;

    auto* boxes = new QGridLayout;
    // Each box's label goes in grid column column*2 and the box in column*2+1; for example, column
    // 1 puts the label in column 2 and the box in column 3.
    auto edit = [&](QLineEdit*& target, const char* name, const QString& label, int row, int column) {
        target = Platform::makeNamed<QLineEdit>(this, name);
        boxes->addWidget(new QLabel(label, this), row, column * 2);
        boxes->addWidget(target, row, column * 2 + 1);
    };
    // Pickers always go in row 0 and show date and time.
    auto picker = [&](QDateTimeEdit*& target, const char* name, const QString& label, int column) {
        target = Platform::namedDatePicker(this, name, Platform::kDateTimeFormat);
        boxes->addWidget(new QLabel(label, this), 0, column * 2);
        boxes->addWidget(target, 0, column * 2 + 1);
    };
    picker(DateTimePicker1, "DateTimePicker1", u"有效期:从"_s, 0);
    picker(DateTimePicker2, "DateTimePicker2", u"至"_s, 1);
    edit(Edit1, "Edit1", u"卡号范围:从"_s, 1, 0);
    edit(Edit2, "Edit2", u"至"_s, 1, 1);
    edit(Edit3, "Edit3", u"卡号间隔"_s, 2, 0);
    edit(Edit4, "Edit4", u"发卡金额"_s, 2, 1);
    // Placed by hand in row 3, columns 0 and 1, with Edit5 following in columns 2 and 3.
    ComboBox1 = Platform::makeNamed<Platform::DropDownComboBox>(this, "ComboBox1");
    ComboBox1->setEditable(true);
    boxes->addWidget(new QLabel(u"卡等级"_s, this), 3, 0);
    boxes->addWidget(ComboBox1, 3, 1);
    edit(Edit5, "Edit5", u"卡名称"_s, 3, 1);
    // The step starts at 1, and the issue amount at 0 in a disabled box.
    Edit3->setText(u"1"_s);
    Edit4->setText(u"0"_s);
    Edit4->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    AddBarButton(this, buttons, SpeedButton2, "SpeedButton2", u"生成"_s, &TForm33::SpeedButton2Click, 72);
    AddBarButton(this, buttons, SpeedButton3, "SpeedButton3", u"关闭"_s, &TForm33::SpeedButton3Click, 72);
    buttons->addStretch();
    boxes->addLayout(buttons, 4, 0, 1, 4);

    DBGrid1 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataSet(ClientDataSet2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(DBGrid1);
    resize(900, 560);

    // Enter walks the boxes in order: start number to end number, end number to step, step to
    // level. Both number boxes accept digits and '.', while the step box accepts digits only.
    FilterBoxKeys(Edit1, u"."_s, [this] { Edit2->setFocus(); });
    FilterBoxKeys(Edit2, u"."_s, [this] { Edit3->setFocus(); });
    // The issue-amount box that follows the step box takes no focus: Enter goes on to the level.
    FilterBoxKeys(Edit3, {}, [this] { ComboBox1->setFocus(); });
    // No Enter action here, yet the filter still consumes Enter.
    FilterBoxKeys(Edit4, u"."_s, {});
    connect(ComboBox1, &Platform::DropDownComboBox::DropDown, this, &TForm33::ComboBox1DropDown);
    // Each MDI activation moves focus to the start number and reads the levels again.
    Platform::OnMdiActivate(this, [this] { FormActivate(); });
    FormCreate();
}

void TForm33::FormCreate() {
    // DefaultCardValidity gives the from and to times, counted from the current moment.
    const auto [from, to] = DefaultCardValidity(QDateTime::currentDateTime());
    DateTimePicker1->setDateTime(from);
    DateTimePicker2->setDateTime(to);
}

void TForm33::FormActivate() {
    Edit1->setFocus();
    ComboBox1DropDown();
}

// The level list, read afresh (a level chosen stays); a level that cannot be read leaves the list with what
// the dataset holds.
void TForm33::ComboBox1DropDown() {
    // On a DataError the dataset may be closed or still hold the earlier rows; LevelNames reads
    // whatever it holds.
    try {
        ClientDataSet1->Close();
        ClientDataSet1->CommandText = u"Select * from vipdenji"_s;
        ClientDataSet1->Open();
    } catch (const Platform::DataError&) {
        // the list shows what could be read
    }
    const QStringList levels = LevelNames(*ClientDataSet1);
    // The first level is passed as the fallback choice.
    Platform::FillKeepingChoice(*ComboBox1, levels, levels.value(0));
}

// PrepareCardBatch may change the end number and the step in boxes, so both are written back
// before the level check.
void TForm33::SpeedButton2Click() {
    CardBatchBoxes boxes{Edit1->text(),
                         Edit2->text(),
                         Edit3->text(),
                         Edit4->text(),
                         ComboBox1->currentText(),
                         Edit5->text(),
                         DateTimePicker1->dateTime(),
                         DateTimePicker2->dateTime()};
    if (!PrepareCardBatch(boxes))
        return;
    Edit2->setText(boxes.last);
    Edit3->setText(boxes.step);
    // A non-empty refusal is shown, and focus returns to the level combo so the level can be
    // changed.
    if (const QString refusal = CardBatchLevelRefusal(*ClientDataSet1, boxes.level); !refusal.isEmpty()) {
        Platform::informationBox(refusal, Platform::kInfoTitle, this);
        ComboBox1->setFocus();
        return;
    }
    // Closed before RunCardBatch fills it with the new batch.
    ClientDataSet2->Close();
    // Without a main window the operator is an empty string.
    RunCardBatch(*ClientDataSet2, boxes, Form1() ? Form1()->CurrentOperator() : QString(),
                 QDateTime::currentDateTime());
}

void TForm33::SpeedButton3Click() {
    Platform::closeWindow(*this);
}

TForm33* Form33() {
    return WindowRegistry::Current<TForm33>();
}

} // namespace Kavrel
