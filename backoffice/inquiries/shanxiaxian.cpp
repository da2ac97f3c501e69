/*
 * The stock limit window builds on StockWindow with the stock-limit fields and the same calculated
 * fields as the stock status. Three radio buttons choose upper, lower or either limit. Every radio
 * click, warehouse choice and change of the search text reruns OpenStock with the chosen limit
 * mode. Rows are tinted when lowStockTinted judges the 库存数量 against the 库存下限.
 */
#include "backoffice/inquiries/shanxiaxian.h"

#include "backoffice/inquiries/core/stockfields.h"
#include "backoffice/inquiries/core/stockfigures.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/namedcontrols.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm51> shanxiaxianRegistration;

} // namespace

TForm51::TForm51() {
    WindowRegistry::Track(this);
    setObjectName(u"Form51"_s);
    Setup({u"库存上下限"_s, stockLimitFields(), u"库存上下限表"_s, 912, u"库存上下限表"_s});
    // The report's value column is filled as in the stock status.
    ClientDataSet1->OnCalcFields = StockCalcFields;
    // Each radio button goes on the bar and reruns the search when clicked.
    const auto radio = [this](const char* name, const QString& caption) {
        auto* button = Platform::makeNamed<QRadioButton>(Panel1, name, caption);
        Bar()->addWidget(button);
        connect(button, &QRadioButton::clicked, this, &TForm51::Edit1Change);
        return button;
    };
    RadioButton1 = radio("RadioButton1", u"上限"_s);
    RadioButton2 = radio("RadioButton2", u"下限"_s);
    RadioButton3 = radio("RadioButton3", u"上下限"_s);
    // Either limit is the starting choice.
    RadioButton3->setChecked(true);
    Bar()->addStretch();
    SpeedButton2 = AddButton("SpeedButton2", u"字段设置"_s, [this] { ColumnSettingsClick(); });
    SpeedButton3 = AddButton("SpeedButton3", u"打印"_s, [this] { PrintClick(); });
    SpeedButton5 = AddButton("SpeedButton5", u"关闭"_s, [this] { CloseClick(); });

    DBGrid1->setRowColor([this](int row) {
        // FieldByName is used here, unlike the 子路径 lookup in the stock status, so both fields are
        // expected to exist.
        const Platform::Field* quantity = ClientDataSet1->FieldByName(u"库存数量"_s);
        const Platform::Field* lower = ClientDataSet1->FieldByName(u"库存下限"_s);
        return lowStockTinted(ClientDataSet1->ValueAt(row, quantity->Index()),
                              ClientDataSet1->ValueAt(row, lower->Index()))
                   ? Platform::colorFromValue(Platform::kRowShadeValue)
                   : QColor();
    });
    // A warehouse choice reruns the search directly and leaves the search text as it is.
    connect(ComboBox2, &QComboBox::activated, this, &TForm51::Edit1Change);
    // The window opens even when a step of its creation fails.
    Platform::runGuarded([this] {
        // Warehouses are filled first so the first search has a warehouse text. The search runs
        // before the column settings are applied, the reverse of the stock status.
        ComboBox2DropDown();
        Edit1Change();
        Button2Click();
    });
}

StockLimitMode TForm51::LimitMode() const {
    // Upper wins over lower. Either is returned when RadioButton3 or no button is checked.
    if (RadioButton1->isChecked())
        return StockLimitMode::Upper;
    return RadioButton2->isChecked() ? StockLimitMode::Lower : StockLimitMode::Either;
}

void TForm51::Edit1Change() {
    OpenStock(LimitMode());
}

TForm51* Form51() {
    return WindowRegistry::Current<TForm51>();
}

} // namespace Kavrel
