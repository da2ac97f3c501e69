/*
 * Builds the special-price list window on the shared master-list window. Its config starts from
 * the generic price-list config, then sets the teshan columns, the printout and the column setup.
 * 新增 opens the goods list in pick mode kPickSpecialPrice. The goods list then calls GoodsPick,
 * which appends the picked item to ClientDataSet1 with the current operator and time.
 */
#include "backoffice/masterdata/pricing/tejieshanpin.h"

#include "backoffice/listwindows/pickmode.h"
#include "backoffice/masterdata/core/pickedgoods.h"
#include "backoffice/masterdata/pricing/pricelist.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

namespace {

// A namespace-scope registration object, constructed during static initialisation.
const WindowRegistration<TForm44> tejieshanpinRegistration;

MasterListConfig SpecialPriceConfig() {
    MasterListConfig config = PriceListConfig(u"促销特价商品"_s, Rules::Providers::kSpecialPrices,
                                              u"teshan"_s, {u"商品编号"_s, u"商品名称"_s});
    // Text columns carry a width (20, 40 or 50). Float and DateTime columns carry 0.
    config.fields = {{u"商品编号"_s, {}, FieldType::Text, 20},    {u"商品名称"_s, {}, FieldType::Text, 40},
                     {u"数量"_s, {}, FieldType::Float, 0},        {u"原单价"_s, {}, FieldType::Float, 0},
                     {u"特价"_s, {}, FieldType::Float, 0},        {u"开始日期"_s, {}, FieldType::DateTime, 0},
                     {u"结束日期"_s, {}, FieldType::DateTime, 0}, {u"操作员"_s, {}, FieldType::Text, 20},
                     {u"操作日期"_s, {}, FieldType::DateTime, 0}, {u"备注"_s, {}, FieldType::Text, 50}};
    config.printout = {u"促销特价商品表"_s, {u"原单价"_s}, false};
    config.columnTitle = u"促销特价商品表"_s;
    config.columnSetupCode = 911;
    return config;
}

} // namespace

TForm44::TForm44(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form44"_s);
    Setup(SpecialPriceConfig());
}

void TForm44::GoodsPick(const Platform::ClientDataSet& goods) {
    // With no main window the operator is left empty, but the row is still appended.
    AppendSpecialPrice(*ClientDataSet1, goods, Form1() ? Form1()->CurrentOperator() : QString(),
                       QDateTime::currentDateTime());
}

void TForm44::SpeedButton1Click() {
    // With no main window open, 新增 does nothing.
    if (Form1())
        OpenPickList(*Form1(), kPickSpecialPrice, u"商品资料"_s, u"TForm7"_s);
}

TForm44* Form44() {
    return WindowRegistry::Current<TForm44>();
}

} // namespace Kavrel
