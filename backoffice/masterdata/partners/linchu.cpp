/*
 * Describes the supplier list over table gonyinshan as one MasterListConfig and hands it to
 * MasterListWindow; TForm3 only builds and tracks the window and opens a TForm4 box for a record.
 * SupplierListConfig brings together the fields, five search modes, column aliases and printout
 * totals. It also holds a PickTable that maps each key to a window class and to the controls that
 * receive this list's columns. The sort state is one object shared by every config the function
 * returns.
 */
#include "backoffice/masterdata/partners/linchu.h"

#include "backoffice/masterdata/partners/gonyinshanshuri.h"
#include "backoffice/shell/windowregistry.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

namespace {

// A namespace-scope object, so it is constructed once at program start, before any TForm3 exists.
const WindowRegistration<TForm3> linchuRegistration;

// Each entry pairs a gonyinshan column with its list title; F1 to F5 are the money columns shown
// with the 0.00 format, and the last three entries carry false and width 0.
QList<ListField> supplierFields() {
    const QString money = u"0.00"_s;
    return {
        {u"供应商编号"_s, u"编号"_s, FieldType::Text, 20, 17},
        {u"供应商名称"_s, u"供应商名称"_s, FieldType::Text, 30, 30},
        {u"F1"_s, u"进货金额"_s, FieldType::Money, 0, 10, true, money},
        {u"F2"_s, u"进货退货"_s, FieldType::Money, 0, 10, true, money},
        {u"F3"_s, u"实付金额"_s, FieldType::Money, 0, 10, true, money},
        {u"F4"_s, u"上欠数"_s, FieldType::Money, 0, 10, true, money},
        {u"F5"_s, u"累计结欠"_s, FieldType::Money, 0, 10, true, money},
        {u"职务"_s, u"职务"_s, FieldType::Text, 20, 10},
        {u"电话号码"_s, u"联系电话"_s, FieldType::Text, 20, 13},
        {u"手机"_s, u"手机"_s, FieldType::Text, 20, 13},
        {u"地址"_s, u"地址"_s, FieldType::Text, 40, 20},
        {u"店名"_s, u"店名"_s, FieldType::Text, 30, 12},
        {u"邮编"_s, u"邮编"_s, FieldType::Text, 10, 8},
        {u"QQ"_s, u"QQ"_s, FieldType::Text, 20, 12},
        {u"Email"_s, u"Email"_s, FieldType::Text, 30, 12},
        {u"开户行"_s, u"开户行"_s, FieldType::Text, 30, 20},
        {u"银行帐户"_s, u"银行帐户"_s, FieldType::Text, 30, 20},
        {u"税务登记号"_s, u"税务登记号"_s, FieldType::Text, 30, 20},
        {u"营业执照号"_s, u"营业执照号"_s, FieldType::Text, 30, 20},
        {u"备注"_s, u"备注"_s, FieldType::Text, 80, 30},
        {u"供应商单号"_s, u"供应商单号"_s, FieldType::Int, 0, 0, false},
        {u"本店名"_s, u"本店名"_s, FieldType::Text, 30, 0, false},
        {u"拼音码"_s, u"拼音码"_s, FieldType::Text, 20, 0, false},
    };
}

// A pick that fills a single control with 供应商名称 and nothing else.
PickAction supplierNameInto(const QString& windowClass, const QString& control) {
    return {windowClass, {{control, u"供应商名称"_s}}, {}};
}

// Keys 10 and 11 share one TForm9 action with the name in Edit2 and 累计结欠 (F5) in Edit5; key 13
// also passes 上欠数 (F4) into TForm24's Edit4.
PickTable supplierPicks() {
    const PickAction bill{
        u"TForm9"_s,
        {{u"Edit2"_s, u"供应商名称"_s, PickFormat::Text, true}, {u"Edit5"_s, u"F5"_s, PickFormat::Money}},
        {}};
    return {
        {10, bill},
        {11, bill},
        {13,
         {u"TForm24"_s,
          {{u"Edit1"_s, u"供应商名称"_s},
           {u"Edit6"_s, u"F5"_s, PickFormat::Money},
           {u"Edit4"_s, u"F4"_s, PickFormat::Money}},
          {}}},
        {361, supplierNameInto(u"TForm25"_s, u"Edit1"_s)},
        {461, supplierNameInto(u"TForm28"_s, u"Edit1"_s)},
        {321, supplierNameInto(u"TForm32"_s, u"Edit1"_s)},
        {999, supplierNameInto(u"TForm54"_s, u"Edit1"_s)},
    };
}

} // namespace

MasterListConfig SupplierListConfig() {
    // A function-local static, made on the first call and shared by every config returned
    // afterwards, so each TForm3 sorts from the same state.
    static const auto sortState = std::make_shared<SortState>();
    const QString code = u"供应商编号"_s, name = u"供应商名称"_s, pinyin = u"拼音码"_s;
    MasterListConfig config;
    config.caption = u"供应商资料"_s;
    config.provider = Rules::Providers::kSuppliers;
    config.table = u"gonyinshan"_s;
    config.fields = supplierFields();
    config.searchModes = {
        {u"编号名称"_s, {name, code, pinyin}, 200, {}},
        {u"编号"_s, {code, pinyin}, 200, {}},
        {u"名称"_s, {name, pinyin}, 200, {}},
        {u"电话"_s, {u"电话号码"_s}, 200, {}},
        {u"手机"_s, {u"手机"_s}, 200, {}},
    };
    config.titleAliases = SupplierColumnAliases();
    config.columnSetupCode = 903;
    config.columnTitle = u"供应商资料表"_s;
    config.printout = {
        u"供应商资料表"_s, {u"进货金额"_s, u"进货退货"_s, u"实付金额"_s, u"上欠数"_s, u"累计结欠"_s}, true};
    config.picks = supplierPicks();
    config.sortState = sortState;
    config.shadeSelected = true;
    config.deleteStep = SupplierRowDeleteStep;
    return config;
}

TForm3::TForm3(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form3"_s);
    Setup(SupplierListConfig());
}

QDialog* TForm3::CreateInputBox(const BoxTarget& target) {
    return new TForm4(target);
}

TForm3* Form3() {
    return WindowRegistry::Current<TForm3>();
}

} // namespace Kavrel
