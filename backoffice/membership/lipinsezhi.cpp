/*
 * Builds the gift window, a MasterListWindow edited in place over the liping table, with sixteen
 * fields that giftFields declares in display order. The constructor registers the window, hands
 * GiftListConfig to Setup, names the column settings' dataset and arranges the toolbar. 新 增 opens
 * the goods list through the main window under kGiftGoodsPick.
 */
#include "backoffice/membership/lipinsezhi.h"

#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "rules/providers/catalogue.h"

#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

namespace {

// Static registration, so Form35() can return the instance the registry tracks.
const WindowRegistration<TForm35> lipinsezhiRegistration;

// Code handed to ShowChildByCaption when 新 增 opens the goods list.
constexpr int kGiftGoodsPick = 66;

// Fields in display order. 码数, 参与积分, 增加积分 and 减少积分 carry false in the sixth position, and only the
// two date range fields also carry the short date format. 每次赠送量 is the single entry whose second
// name differs from its first.
QList<ListField> giftFields() {
    // Read once, so that both date fields share the same format.
    const QString day = Platform::kShortDateFormat;
    return {
        {u"商品编号"_s, u"商品编号"_s, FieldType::Text, 20, 10},
        {u"商品名称"_s, u"商品名称"_s, FieldType::Text, 40, 20},
        {u"数量"_s, u"数量"_s, FieldType::Float, 0, 6},
        {u"码数"_s, u"码数"_s, FieldType::Int, 0, 4, false},
        {u"开始积分"_s, u"开始积分"_s, FieldType::Int, 0, 8},
        {u"结束积分"_s, u"结束积分"_s, FieldType::Int, 0, 8},
        {u"参与积分"_s, u"参与积分"_s, FieldType::Int, 0, 8, false},
        {u"每次赠送量"_s, u"每次赠送数量"_s, FieldType::Int, 0, 10},
        {u"增减积分"_s, u"增减积分"_s, FieldType::Int, 0, 8},
        {u"增加积分"_s, u"增加积分"_s, FieldType::Int, 0, 8, false},
        {u"减少积分"_s, u"减少积分"_s, FieldType::Int, 0, 8, false},
        {u"开始日期"_s, u"开始日期"_s, FieldType::DateTime, 0, 11, true, day},
        {u"结束日期"_s, u"结束日期"_s, FieldType::DateTime, 0, 11, true, day},
        {u"操作员"_s, u"操作员"_s, FieldType::Text, 20, 8},
        {u"操作日期"_s, u"操作日期"_s, FieldType::DateTime, 0, 18},
        {u"备注"_s, u"备注"_s, FieldType::Text, 50, 20},
    };
}

} // namespace

// Unlike the card list, this configuration declares its own fields and has one search mode,
// spanning 商品编号 and 商品名称. It sets editInPlace so values are typed into the grid, and it sets no
// picks and no delete step.
MasterListConfig GiftListConfig() {
    MasterListConfig config;
    config.caption = u"会员礼品设置"_s;
    config.provider = Rules::Providers::kGifts;
    config.table = u"liping"_s;
    config.fields = giftFields();
    config.searchModes = {{u"编号名称"_s, {u"商品编号"_s, u"商品名称"_s}}};
    config.searchLabel = u"编号名称"_s;
    config.titleAliases = GiftColumnAliases();
    config.columnSetupCode = 935;
    config.columnTitle = u"会员礼品设置"_s;
    config.printout = {u"会员礼品设置"_s, {}, false};
    config.titleSorts = false;
    config.rowColor = nullptr;
    config.editInPlace = true;
    return config;
}

TForm35::TForm35(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form35"_s);
    Setup(GiftListConfig());
    Columns()->SettingsDataSet()->setObjectName(u"ClientDataSet3"_s); // the column settings' rows
    ArrangeToolbar({SpeedButton1, SpeedButton2, SpeedButton6, SpeedButton3, SpeedButton5, SpeedButton7,
                    SpeedButton4, SpeedButton8});
}

// Does nothing without a main window; otherwise opens 商品资料 under kGiftGoodsPick.
void TForm35::SpeedButton1Click() {
    if (Form1())
        ShowChildByCaption(*Form1(), kGiftGoodsPick, u"商品资料"_s, u"TForm7"_s);
}

TForm35* Form35() {
    return WindowRegistry::Current<TForm35>();
}

} // namespace Kavrel
