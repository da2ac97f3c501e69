#pragma once
// The main menu of the back office as data: every item of the seven menus in order, with the code it
// writes into FormModeTag, how it opens its window, and the rights row that governs it.

#include <QList>
#include <QString>
#include <QStringList>

namespace Kavrel {

enum class ItemPattern {
    Nothing,       // writes its code (if any) and opens nothing
    RaiseOrCreate, // the child with the caption comes to the top, else the class is created
    OneBillWindow, // the bill window, under the one-bill-window rule
    Modal,         // a dialog of the main window, shown modally and destroyed afterwards
    Action,        // acts on the frame or its children (window menu, exit)
};

constexpr int kNoCode = -1;
constexpr int kGovernedItemCount = 61;

struct MenuItemDef {
    int menu = 0;        // index into TopMenuCaptions()
    QString component;   // "N2": the action's objectName; the handler is N2Click
    QString caption;     // empty for a separator
    bool visible = true; // declared state; no code changes it
    bool enabled = true; // declared state; only the rights change governed items
    int code = kNoCode;  // written into FormModeTag first
    ItemPattern pattern = ItemPattern::Nothing;
    QString windowCaption; // the caption of the window the item opens
    QString windowClass;   // "TForm9": the registered window class
    int rightsRow = -1;    // position among the operator's rights rows; -1: not governed

    bool isSeparator() const { return caption.isEmpty(); }
};

// 日常业务, 基本资料, 数据查询, 统计分析, 会员管理, 系统维护, 窗口.
const QStringList& TopMenuCaptions();
// Every item and separator, menu by menu, in menu order.
const QList<MenuItemDef>& MenuItems();
// The item of that component, or null.
const MenuItemDef* FindMenuItem(const QString& component);
// The components of the governed items in the order of the operator's rights rows.
const QStringList& GovernedComponents();
// The governed item whose window is of that class and caption (a dialog's item names its class alone),
// or null: the window is under no rights row.
const MenuItemDef* FindGovernedItem(const QString& windowClass, const QString& windowCaption);

} // namespace Kavrel
