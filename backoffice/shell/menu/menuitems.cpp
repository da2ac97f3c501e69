/*
 * Holds the whole main menu as one static table, which buildItems fills once through small
 * builders. Each builder sets only the MenuItemDef fields its ItemPattern uses. All the public
 * lookups read that table: MenuItems returns it in menu order, FindMenuItem indexes it by
 * component, GovernedComponents orders the governed components by rightsRow, and FindGovernedItem
 * maps a window's class and caption back to its governed item. The pointers they return point into
 * the static list, which is never changed after it is built.
 */
#include "backoffice/shell/menu/menuitems.h"

#include <QHash>

namespace Kavrel {

namespace {

using namespace Qt::StringLiterals;

// Read as bit flags: bit 1 hides the item, and only the value 3 disables it. Shown gives visible
// and enabled; Invisible gives hidden but enabled; InvisibleDisabled gives hidden and disabled.
enum Declared { Shown = 0, Invisible = 1, InvisibleDisabled = 3 };
// The values 0 to 6 are the indexes of TopMenuCaptions and must keep the same order, because
// MainMenu picks a QMenu by def.menu.
enum Menu { Daily, Basic, Query, Statistics, Members, System, Window };

MenuItemDef define(Menu menu, const QString& component, const QString& caption, int code, ItemPattern pattern,
                   const QString& windowCaption, const QString& windowClass, int rightsRow,
                   Declared declared) {
    MenuItemDef def;
    def.menu = menu;
    def.component = component;
    def.caption = caption;
    // With declared 3, 3 & 1 is 1, so visible is false. With declared 1 it is also false, yet
    // enabled stays true because 1 is not 3.
    def.visible = !(declared & Invisible);
    def.enabled = declared != InvisibleDisabled;
    def.code = code;
    def.pattern = pattern;
    def.windowCaption = windowCaption;
    def.windowClass = windowClass;
    def.rightsRow = rightsRow;
    return def;
}

// Raise or create the window of that caption.
MenuItemDef raise(Menu menu, const QString& component, const QString& caption, int code,
                  const QString& windowCaption, const QString& windowClass, int rightsRow = -1,
                  Declared declared = Shown) {
    return define(menu, component, caption, code, ItemPattern::RaiseOrCreate, windowCaption, windowClass,
                  rightsRow, declared);
}

// The bill window for a bill type; windowCaption is the caption the bill window takes for that code.
MenuItemDef bill(const QString& component, const QString& caption, int code, int rightsRow,
                 const QString& windowCaption = QString(), Declared declared = Shown) {
    // Every bill opens the TForm9 class. Only N106 passes its own window caption, 调拔单, and that
    // string, not the menu caption, is what FindGovernedItem matches.
    return define(Daily, component, caption, code, ItemPattern::OneBillWindow,
                  windowCaption.isEmpty() ? caption : windowCaption, u"TForm9"_s, rightsRow, declared);
}

MenuItemDef modal(Menu menu, const QString& component, const QString& caption, int code,
                  const QString& windowClass, int rightsRow = -1) {
    // The window caption is left empty, so FindGovernedItem matches any window of the class. Any
    // TForm34 window, for example, counts as N55 under row 52.
    return define(menu, component, caption, code, ItemPattern::Modal, QString(), windowClass, rightsRow,
                  Shown);
}

MenuItemDef nothing(Menu menu, const QString& component, const QString& caption, int code,
                    Declared declared) {
    // Such items are never governed. With kNoCode, as in N32, there is no code to write either.
    return define(menu, component, caption, code, ItemPattern::Nothing, QString(), QString(), -1, declared);
}

MenuItemDef action(Menu menu, const QString& component, const QString& caption) {
    // No code, no window and no rights row: MainMenu::runAction decides what each of these does by
    // its component alone.
    return define(menu, component, caption, kNoCode, ItemPattern::Action, QString(), QString(), -1, Shown);
}

MenuItemDef separator(Menu menu, const QString& component, Declared declared = Shown) {
    // The empty caption is what makes isSeparator true, so MainMenu gives it no triggered handler
    // and Run ignores it.
    return define(menu, component, QString(), kNoCode, ItemPattern::Nothing, QString(), QString(), -1,
                  declared);
}

QList<MenuItemDef> buildItems() {
    // The order within each menu is the on-screen order. The rightsRow values 0 to 60 each appear
    // exactly once, filling all kGovernedItemCount positions. Components must stay unique, because
    // FindMenuItem and MainMenu's action map are keyed on them.
    return {
        raise(Daily, u"N95"_s, u"报价单"_s, 91, u"报价单"_s, u"TForm61"_s, -1, InvisibleDisabled),
        raise(Daily, u"N96"_s, u"住院清单"_s, 92, u"住院清单"_s, u"TForm61"_s, -1, Invisible),
        separator(Daily, u"N97"_s, Invisible),
        bill(u"N72"_s, u"销售订单"_s, 72, 0),
        bill(u"N2"_s, u"销售单"_s, 1, 1),
        bill(u"N73"_s, u"批发销售单"_s, 73, 2),
        bill(u"N13"_s, u"销售退货单"_s, 3, 3),
        separator(Daily, u"N14"_s),
        bill(u"N71"_s, u"采购订单"_s, 71, 4),
        bill(u"N104"_s, u"进货待定价单"_s, 101, -1, QString(), Invisible),
        bill(u"N105"_s, u"进货定价单"_s, 102, -1, QString(), Invisible),
        bill(u"N3"_s, u"进货单"_s, 2, 5),
        bill(u"N5"_s, u"进货退货单"_s, 4, 6),
        separator(Daily, u"N15"_s),
        bill(u"N31"_s, u"报损单"_s, 7, 7),
        nothing(Daily, u"N32"_s, u"报溢单"_s, kNoCode, InvisibleDisabled),
        bill(u"N33"_s, u"盘点单"_s, 9, 8),
        // Governed after 权限设置 (row 57): rights rows are positional, so new ones go at the end.
        bill(u"N106"_s, u"调拨单"_s, 109, 58, u"调拔单"_s),
        bill(u"N114"_s, u"调价单"_s, 77, 59),
        separator(Daily, u"N30"_s),
        raise(Daily, u"N28"_s, u"收款单"_s, 5, u"收款单"_s, u"TForm24"_s, 9),
        raise(Daily, u"N29"_s, u"付款单"_s, 6, u"付款单"_s, u"TForm24"_s, 10),
        separator(Daily, u"N39"_s),
        raise(Daily, u"N40"_s, u"收入单"_s, 10, u"收入单"_s, u"TForm23"_s, 11),
        raise(Daily, u"N41"_s, u"费用单"_s, 11, u"费用单"_s, u"TForm23"_s, 12),
        separator(Daily, u"N85"_s),
        bill(u"N90"_s, u"维修单"_s, 90, 13),

        nothing(Basic, u"N98"_s, u"医生资料"_s, 24, InvisibleDisabled),
        nothing(Basic, u"N99"_s, u"病房资料"_s, 24, InvisibleDisabled),
        separator(Basic, u"N100"_s, Invisible),
        nothing(Basic, u"N101"_s, u"病人资料"_s, 24, InvisibleDisabled),
        raise(Basic, u"N76"_s, u"车辆资料"_s, 76, u"车辆资料"_s, u"TForm55"_s, -1, Invisible),
        raise(Basic, u"N78"_s, u"维修项目"_s, 78, u"维修项目"_s, u"TForm57"_s, -1, Invisible),
        raise(Basic, u"N8"_s, u"商品资料"_s, 24, u"商品资料"_s, u"TForm7"_s, 14),
        raise(Basic, u"N4"_s, u"仓库资料"_s, 25, u"仓库资料"_s, u"TForm21"_s, 15),
        separator(Basic, u"N110"_s),
        raise(Basic, u"N7"_s, u"供应商资料"_s, 21, u"供应商资料"_s, u"TForm3"_s, 17),
        raise(Basic, u"N9"_s, u"客户资料"_s, 22, u"客户资料"_s, u"TForm5"_s, 18),
        raise(Basic, u"N38"_s, u"内部职员"_s, 23, u"内部职员"_s, u"TForm26"_s, 19),
        separator(Basic, u"N10"_s),
        raise(Basic, u"N67"_s, u"促销特价商品"_s, 12, u"促销特价商品"_s, u"TForm44"_s, 16),
        // Governed after 调价单 (row 59), at the end as they are.
        raise(Basic, u"N109"_s, u"客户促销设置"_s, 12, u"客户促销配置"_s, u"TForm65"_s, 60),
        separator(Basic, u"N60"_s),
        raise(Basic, u"N42"_s, u"收支类型"_s, 26, u"收支类型"_s, u"TForm30"_s, 20),
        raise(Basic, u"N61"_s, u"基础数据"_s, 27, u"基础数据"_s, u"TForm40"_s, 21),
        separator(Basic, u"N103"_s, Invisible),
        raise(Basic, u"N102"_s, u"自动调价"_s, 30, u"自动调价"_s, u"TForm62"_s, -1, Invisible),
        separator(Basic, u"N113"_s),
        nothing(Basic, u"N111"_s, u"颜色设置"_s, kNoCode, Invisible),
        nothing(Basic, u"N112"_s, u"尺码设置"_s, kNoCode, Invisible),

        raise(Query, u"N75"_s, u"订单查询"_s, 75, u"订单查询"_s, u"TForm54"_s, 22),
        separator(Query, u"N77"_s),
        raise(Query, u"N19"_s, u"销售明细"_s, 32, u"销售明细表"_s, u"TForm11"_s, 23),
        raise(Query, u"N20"_s, u"销售退货明细"_s, 33, u"销售退货明细表"_s, u"TForm12"_s, 24),
        raise(Query, u"N17"_s, u"进货明细"_s, 31, u"进货明细表"_s, u"TForm10"_s, 25),
        raise(Query, u"N21"_s, u"进货退货明细"_s, 34, u"进货退货明细表"_s, u"TForm13"_s, 26),
        raise(Query, u"N35"_s, u"单据查询"_s, 36, u"单据查询"_s, u"TForm25"_s, 27),
        raise(Query, u"N37"_s, u"商品排行版"_s, 38, u"商品排行版"_s, u"TForm29"_s, 28),
        raise(Query, u"N66"_s, u"库存状况"_s, 42, u"库存状况"_s, u"TForm45"_s, 29),
        raise(Query, u"N74"_s, u"库存上下限"_s, 74, u"库存上下限"_s, u"TForm51"_s, 30),
        separator(Query, u"N22"_s),
        raise(Query, u"N46"_s, u"客户明细"_s, 39, u"客户明细"_s, u"TForm32"_s, 31),
        raise(Query, u"N47"_s, u"供应商明细"_s, 40, u"供应商明细"_s, u"TForm32"_s, 32),
        raise(Query, u"N36"_s, u"往来单位查询"_s, 37, u"往来单位查询"_s, u"TForm28"_s, 33),
        raise(Query, u"N70"_s, u"欠款追缴"_s, 70, u"客户欠款追缴"_s, u"TForm52"_s, 34),
        separator(Query, u"N48"_s),
        raise(Query, u"N23"_s, u"收付款明细"_s, 35, u"收付款明细"_s, u"TForm49"_s, 35),
        raise(Query, u"N18"_s, u"收支明细"_s, 18, u"收支明细"_s, u"TForm50"_s, 36),
        separator(Query, u"N62"_s),
        raise(Query, u"N63"_s, u"班别查询"_s, 39, u"班别查询"_s, u"TForm41"_s, 37),
        raise(Query, u"N64"_s, u"前台当班信息"_s, 40, u"前台当班信息"_s, u"TForm42"_s, 38),
        raise(Query, u"N65"_s, u"会员生日提示"_s, 41, u"会员生日提示"_s, u"TForm43"_s, 39),

        raise(Statistics, u"N80"_s, u"日销售汇总"_s, 80, u"日销售汇总"_s, u"TForm59"_s, 40),
        raise(Statistics, u"N81"_s, u"月销售汇总"_s, 81, u"月销售汇总"_s, u"TForm59"_s, 41),
        raise(Statistics, u"N86"_s, u"客户销售汇总"_s, 107, u"客户销售汇总"_s, u"TForm63"_s, 42),
        raise(Statistics, u"N108"_s, u"客户商品销售汇总"_s, 105, u"客户商品销售汇总"_s, u"TForm63"_s),
        raise(Statistics, u"N88"_s, u"业务员销售汇总"_s, 88, u"业务员销售汇总"_s, u"TForm59"_s, 43),
        raise(Statistics, u"N107"_s, u"业务员商品销售汇总"_s, 106, u"业务员商品销售汇总"_s, u"TForm63"_s),
        separator(Statistics, u"N84"_s),
        raise(Statistics, u"N82"_s, u"日进货汇总"_s, 82, u"日进货汇总"_s, u"TForm59"_s, 44),
        raise(Statistics, u"N83"_s, u"月进货汇总"_s, 83, u"月进货汇总"_s, u"TForm59"_s, 45),
        raise(Statistics, u"N87"_s, u"供应商进货汇总"_s, 87, u"供应商进货汇总"_s, u"TForm59"_s, 46),
        raise(Statistics, u"N89"_s, u"业务员进货汇总"_s, 89, u"业务员进货汇总"_s, u"TForm59"_s, 47),
        separator(Statistics, u"N91"_s),
        raise(Statistics, u"N92"_s, u"品牌汇总"_s, 92, u"品牌汇总"_s, u"TForm59"_s, 48),
        raise(Statistics, u"N93"_s, u"类别汇总"_s, 93, u"类别汇总"_s, u"TForm59"_s, 49),
        raise(Statistics, u"N94"_s, u"商品销售数量汇总"_s, 94, u"商品销售数量汇总"_s, u"TForm59"_s, -1,
              Invisible),

        raise(Members, u"N43"_s, u"制卡"_s, 42, u"制卡"_s, u"TForm33"_s, 50),
        raise(Members, u"N44"_s, u"会员登记"_s, 45, u"会员登记"_s, u"TForm36"_s, 51),
        modal(Members, u"N55"_s, u"会员等级设置"_s, 43, u"TForm34"_s, 52),
        raise(Members, u"N45"_s, u"会员礼品设置"_s, 44, u"会员礼品设置"_s, u"TForm35"_s, 53),
        raise(Members, u"N56"_s, u"会员卡管理"_s, 46, u"会员卡管理"_s, u"TForm37"_s, 54),
        raise(Members, u"N57"_s, u"会员明细"_s, 47, u"会员明细"_s, u"TForm38"_s, 55),
        separator(Members, u"N58"_s),
        modal(Members, u"N59"_s, u"会员卡充值"_s, 48, u"TForm39"_s, 56),

        raise(System, u"N25"_s, u"权限设置"_s, 41, u"权限设置"_s, u"TForm16"_s, 57),
        modal(System, u"N26"_s, u"修改密码"_s, kNoCode, u"TForm19"_s),
        action(System, u"N27"_s, u"退出系统"_s),
        modal(System, u"N68"_s, u"版本信息"_s, kNoCode, u"TAboutBox"_s),

        raise(Window, u"N12"_s, u"图形导航"_s, 50, u"图形导航"_s, u"TForm2"_s),
        separator(Window, u"N49"_s),
        action(Window, u"N50"_s, u"层叠"_s),
        action(Window, u"N51"_s, u"平铺"_s),
        action(Window, u"N52"_s, u"排列图标"_s),
        action(Window, u"N53"_s, u"全部最小化"_s),
        action(Window, u"N54"_s, u"全部关闭"_s),
    };
}

} // namespace

const QStringList& TopMenuCaptions() {
    static const QStringList captions{u"日常业务"_s, u"基本资料"_s, u"数据查询"_s, u"统计分析"_s,
                                      u"会员管理"_s, u"系统维护"_s, u"窗口"_s};
    return captions;
}

const QList<MenuItemDef>& MenuItems() {
    // The list is built on the first call and never changed afterwards, which keeps valid the
    // addresses that FindMenuItem and FindGovernedItem hand out.
    static const QList<MenuItemDef> items = buildItems();
    return items;
}

const MenuItemDef* FindMenuItem(const QString& component) {
    // The index stores addresses of entries in the static list, so it is built only after
    // MenuItems has built that list.
    static const QHash<QString, const MenuItemDef*> index = [] {
        QHash<QString, const MenuItemDef*> byComponent;
        for (const MenuItemDef& def : MenuItems())
            byComponent.insert(def.component, &def);
        return byComponent;
    }();
    return index.value(component);
}

const QStringList& GovernedComponents() {
    static const QStringList components = [] {
        // This starts as kGovernedItemCount empty strings that are filled by position. A rightsRow
        // must therefore lie below kGovernedItemCount, and a row no item claims stays empty.
        QStringList ordered(kGovernedItemCount);
        for (const MenuItemDef& def : MenuItems()) {
            if (def.rightsRow >= 0)
                ordered[def.rightsRow] = def.component;
        }
        return ordered;
    }();
    return components;
}

const MenuItemDef* FindGovernedItem(const QString& windowClass, const QString& windowCaption) {
    // A linear search that returns the first governed match in menu order. Ungoverned items such
    // as N108 (TForm63, no row) are skipped, so a TForm63 window captioned 客户商品销售汇总 finds nothing.
    for (const MenuItemDef& def : MenuItems()) {
        if (def.rightsRow >= 0 && def.windowClass == windowClass &&
            (def.windowCaption.isEmpty() || def.windowCaption == windowCaption))
            return &def;
    }
    return nullptr;
}

} // namespace Kavrel
