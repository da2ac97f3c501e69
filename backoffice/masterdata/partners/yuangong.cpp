/*
 * Describes the customer list over table neibuzenyuan as a MasterListConfig for MasterListWindow;
 * TForm5 builds and tracks the window and opens a TForm6 box for a record. Beside the fields,
 * search modes, aliases and printout totals, the config carries a PickTable that sends customer
 * columns to other windows. It also turns on Enter picks from the grid and fills the calculated
 * xiaojialiexin column from the stored 销价类型. The sort state is shared by every config the function
 * returns.
 */
#include "backoffice/masterdata/partners/yuangong.h"

#include "backoffice/masterdata/core/priceclass.h"
#include "backoffice/masterdata/partners/leiburenyuanshuri.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

namespace {

const WindowRegistration<TForm5> yuangongRegistration;

// The stored 销价类型 and xiaojialiexin both carry the title 销价类型; xiaojialiexin is the entry whose
// last member is true, and its value is written by calcFields in CustomerListConfig.
QList<ListField> customerFields() {
    const QString money = u"0.00"_s;
    return {
        {u"编号"_s, u"编号"_s, FieldType::Text, 20, 12},
        {u"姓名"_s, u"客户名称"_s, FieldType::Text, 20, 12},
        {u"F1"_s, u"销售金额"_s, FieldType::Money, 0, 10, true, money},
        {u"F2"_s, u"销售退货"_s, FieldType::Money, 0, 10, true, money},
        {u"F3"_s, u"实收金额"_s, FieldType::Money, 0, 10, true, money},
        {u"F4"_s, u"上欠数"_s, FieldType::Money, 0, 10, true, money},
        {u"F5"_s, u"累计结欠"_s, FieldType::Money, 0, 10, true, money},
        {u"职务"_s, u"职务"_s, FieldType::Text, 20, 18},
        {u"电话"_s, u"电话"_s, FieldType::Text, 20, 15},
        {u"手机"_s, u"手机"_s, FieldType::Text, 30, 15},
        {u"地址"_s, u"地址"_s, FieldType::Text, 50, 20},
        {u"店名"_s, u"店名"_s, FieldType::Text, 50, 20},
        {u"QQ"_s, u"QQ"_s, FieldType::Text, 50, 12},
        {u"Email"_s, u"Email"_s, FieldType::Text, 50, 20},
        {u"折扣"_s, u"折扣"_s, FieldType::Float, 0, 0, true, money},
        {u"信用额度"_s, u"信用额度"_s, FieldType::Money, 0, 8, true, money},
        {u"备注"_s, u"备注"_s, FieldType::Text, 80, 36},
        {u"是否操作员"_s, u"是否操作员"_s, FieldType::Bool, 0, 0, false},
        {u"销价类型"_s, u"销价类型"_s, FieldType::Text, 10, 0, false},
        {u"xiaojialiexin"_s, u"销价类型"_s, FieldType::Text, 10, 10, false, {}, true},
        {u"传真"_s, u"传真"_s, FieldType::Text, 20},
        {u"开户行"_s, u"开户行"_s, FieldType::Text, 20},
        {u"银行帐户"_s, u"银行帐户"_s, FieldType::Text, 30},
        {u"税务登记号"_s, u"税务登记号"_s, FieldType::Text, 30},
        {u"营业执照号"_s, u"营业执照号"_s, FieldType::Text, 50},
        {u"邮编"_s, u"邮编"_s, FieldType::Text, 15},
        {u"huankuanriqi"_s, u"收款期限"_s, FieldType::DateTime, 0, 11},
        {u"本店名"_s, u"本店名"_s, FieldType::Text, 30, 0, false},
        {u"拼音码"_s, u"拼音码"_s, FieldType::Text, 20, 0, false},
        {u"业务员"_s, u"业务员"_s, FieldType::Text, 20, 10},
    };
}

// clearFirst is passed on as the fourth member of the single control mapping; among the picks
// below, only the TForm23 pick sets it.
PickAction customerNameInto(const QString& windowClass, const QString& control, bool clearFirst = false) {
    return {windowClass, {{control, u"姓名"_s, PickFormat::Text, clearFirst}}, {}};
}

// Keys 10 and 11 share one TForm9 action with the name in Edit2 and 累计结欠 (F5) in Edit5; key 12
// also sends 上欠数 (F4) to TForm24's Edit4, and TForm36 takes the name in Edit31 rather than Edit1.
PickTable customerPicks() {
    const PickAction bill{
        u"TForm9"_s,
        {{u"Edit2"_s, u"姓名"_s, PickFormat::Text, true}, {u"Edit5"_s, u"F5"_s, PickFormat::Money}},
        {}};
    return {
        {10, bill},
        {11, bill},
        {12,
         {u"TForm24"_s,
          {{u"Edit1"_s, u"姓名"_s},
           {u"Edit6"_s, u"F5"_s, PickFormat::Money},
           {u"Edit4"_s, u"F4"_s, PickFormat::Money}},
          {}}},
        {20, customerNameInto(u"TForm23"_s, u"Edit1"_s, true)},
        {362, customerNameInto(u"TForm25"_s, u"Edit1"_s)},
        {462, customerNameInto(u"TForm28"_s, u"Edit1"_s)},
        {322, customerNameInto(u"TForm32"_s, u"Edit1"_s)},
        {52, customerNameInto(u"TForm36"_s, u"Edit31"_s)},
        {888, customerNameInto(u"TForm54"_s, u"Edit1"_s)},
    };
}

} // namespace

MasterListConfig CustomerListConfig() {
    // Made once and shared by every config returned, so all TForm5 windows use the same sort
    // state.
    static const auto sortState = std::make_shared<SortState>();
    const QString code = u"编号"_s, name = u"姓名"_s, pinyin = u"拼音码"_s;
    MasterListConfig config;
    config.caption = u"客户资料"_s;
    config.provider = Rules::Providers::kCustomers;
    config.table = u"neibuzenyuan"_s;
    config.fields = customerFields();
    // The first mode searches six columns, including 电话, 手机 and 地址, where the supplier list's
    // first mode searches only code, name and pinyin.
    config.searchModes = {
        {u"编号名称"_s, {code, name, pinyin, u"电话"_s, u"手机"_s, u"地址"_s}, 0, {}},
        {u"编号"_s, {code, pinyin}, 0, {}},
        {u"名称"_s, {name, pinyin}, 0, {}},
        {u"电话"_s, {u"电话"_s}, 0, {}},
        {u"手机"_s, {u"手机"_s}, 0, {}},
    };
    config.titleAliases = CustomerColumnAliases();
    config.columnSetupCode = 902;
    config.columnTitle = u"客户资料表"_s;
    config.printout = {
        u"客户资料表"_s, {u"销售金额"_s, u"销售退货"_s, u"实收金额"_s, u"上欠数"_s, u"累计结欠"_s}, true};
    config.picks = customerPicks();
    config.sortState = sortState;
    config.shadeSelected = false;
    config.enterOnGridPicks = true;
    config.deleteStep = CustomerRowDeleteStep;
    // For the dataset's current row, writes PriceClassName of 销价类型 into xiaojialiexin; the stored
    // 销价类型 itself is left untouched.
    config.calcFields = [](Platform::ClientDataSet& data) {
        data.FieldByName(u"xiaojialiexin"_s)
            ->SetAsString(PriceClassName(data.FieldByName(u"销价类型"_s)->AsString()));
    };
    return config;
}

TForm5::TForm5(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form5"_s);
    Setup(CustomerListConfig());
}

QDialog* TForm5::CreateInputBox(const BoxTarget& target) {
    return new TForm6(target);
}

TForm5* Form5() {
    return WindowRegistry::Current<TForm5>();
}

} // namespace Kavrel
