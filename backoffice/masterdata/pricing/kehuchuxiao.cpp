/*
 * Configures the customer promotion list as a PriceListConfig over kehuchuxiao that searches only
 * 商品名称, then replaces its fields and printout; TForm65 builds, tracks and sets up the window.
 */
#include "backoffice/masterdata/pricing/kehuchuxiao.h"

#include "backoffice/masterdata/pricing/pricelist.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

namespace {

const WindowRegistration<TForm65> kehuchuxiaoRegistration;

MasterListConfig PromotionTargetConfig() {
    MasterListConfig config =
        PriceListConfig(u"客户促销配置"_s, Rules::Providers::kPromotions, u"kehuchuxiao"_s, {u"商品名称"_s});
    // Every field leaves its title empty, and 开始时间 and 结束时间 are text fields rather than dates.
    config.fields = {{u"开始时间"_s, {}, FieldType::Text, 20}, {u"结束时间"_s, {}, FieldType::Text, 20},
                     {u"客户名称"_s, {}, FieldType::Text, 30}, {u"商品名称"_s, {}, FieldType::Text, 50},
                     {u"单位"_s, {}, FieldType::Text, 50},     {u"任务量"_s, {}, FieldType::Money, 0},
                     {u"成交量"_s, {}, FieldType::Money, 0},   {u"状态"_s, {}, FieldType::Text, 10},
                     {u"备注"_s, {}, FieldType::Text, 50}};
    // The printout names no total columns, unlike the partner lists, and its flag is false.
    config.printout = {u"客户促销配置表"_s, {}, false};
    return config;
}

} // namespace

TForm65::TForm65(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form65"_s);
    Setup(PromotionTargetConfig());
}

TForm65* Form65() {
    return WindowRegistry::Current<TForm65>();
}

} // namespace Kavrel
