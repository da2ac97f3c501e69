// The line pricing of the bill window (core/billpricing.h) wired to its datasets and boxes: the tracked
// price read and written, the unit list of a line and its re-pricing for another unit, a stock-take's
// lines counted again in another warehouse, and cancelling the extra unit of a goods row (Alt+D).

#include "backoffice/bills/linwupin.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "rules/bills/billgoods.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

void TForm9::ConnectPricing() {
    const Rules::BillPricingData data{.specials = ClientDataSet22,
                                      .customers = ClientDataSet10,
                                      .levels = ClientDataSet5,
                                      .tracked = ClientDataSet14,
                                      .units = ClientDataSet19,
                                      .stock = ClientDataSet26};
    Rules::BillPricingContext context;
    context.partner = [this] { return Edit2->text(); };
    context.warehouse = [this] { return ComboBox1->currentText(); };
    context.billDate = [this] { return DateTimePicker1->dateTime(); };
    // A tracked price is kept as the line is priced: never from a bill its operator may only look at.
    context.editable = [this] { return SpeedButton1->isEnabled() && !Platform::IsViewOnly(this); };
    m_pricing = std::make_unique<Rules::BillLinePricing>(*m_lines, data, std::move(context));
    m_lines->hooks.unitChanged = [this] { ClientDataSet1CDSDesigner4Change(); };
    m_lines->hooks.sizeRefused = [this] { ClientDataSet1CDSDesigner29Change(); };
    // A line priced or counted anew shows in the totals at once, not only once it is posted: a cell left
    // for another of the same line, or for 保存, keeps the line in edit. A total it changes is proposed as
    // 实收金额 at once, over an amount typed for the old one, unless a click on a button wrote the cell
    // (PaidAmount).
    m_lines->hooks.figuresChanged = [this] {
        const Rules::FlagScope hold(m_paid.held, FocusOnNoInput());
        UpdateBillTotals();
    };
    ClientDataSet2->OnCalcFields = [this](Platform::ClientDataSet&) { ClientDataSet2CalcFields(); };
    // Every change of the box, a name typed letter by letter too (a refill that moves it says so itself,
    // its signals held): the lines always count the warehouse that the save will post to.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TForm9::ComboBox1Change);
}

void TForm9::Button5Click() {
    m_pricing->ReadTrackedPrice();
}

void TForm9::Button6Click() {
    m_pricing->WriteTrackedPrice();
}

void TForm9::ClientDataSet1CDSDesigner4Change() {
    if (!m_pricing->ChangeUnit())
        Platform::informationBox(u"单位不存在。"_s);
}

void TForm9::ComboBox1Change() {
    if (m_pricing->ChangeWarehouse())
        ClientDataSet2AfterScroll(); // the stock list shows the current goods again, not the last line's
}

void TForm9::ClientDataSet1CDSDesigner29Change() {
    Platform::plainBox(u"码数输入不正确"_s, this);
    if (Platform::Field* fifth = DBGrid1->columnField(4))
        DBGrid1->setSelectedField(fifth->FieldName());
}

void TForm9::ClientDataSet2CalcFields() {
    Rules::CalculateBillGoodsStock(*ClientDataSet2);
}

// The units of the current line's goods as the 单位 cell's pick list, dropped down; a line without
// goods keeps the list it had.
void TForm9::FillUnitList() {
    DBGrid1->openEditor();
    const std::optional<QStringList> units = m_pricing->UnitsOfLine();
    if (!units)
        return;
    DBGrid1->setPickList(u"单位"_s, *units);
    DBGrid1->sendPickKey(true);
}

void TForm9::CancelExtraUnit() {
    if (Platform::questionBox(u"取消此记录的多单位吗?"_s))
        Rules::BillLinePricing::CancelExtraUnit(*ClientDataSet2);
}

} // namespace Kavrel
