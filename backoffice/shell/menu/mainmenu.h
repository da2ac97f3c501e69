#pragma once
// The main menu of the back office on the main window: the seven menus with their items, and one
// handler per item named after the item's component (N2Click for 销售单) that the navigation window and
// other windows call as well. Every handler runs its item through Run: a disabled item does nothing,
// whoever calls it; otherwise the item writes its code and opens its window (windowdispatch.h).

#include "backoffice/shell/menu/menurights.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QAction;
class QMenu;

namespace Kavrel {

class TForm1;

// An item clicked while it was enabled whose right was taken away since.
inline const QString kNoItemRightMessage = QStringLiteral("没有使用此功能的权限!");

class MainMenu : public QObject {
    Q_OBJECT
public:
    // Builds the menus into the frame's menu bar; the frame owns the menu object.
    explicit MainMenu(TForm1& frame);

    // The menu installed on that frame, or null.
    static MainMenu* Of(const TForm1& frame);

    QAction* Item(const QString& component) const;
    bool IsItemEnabled(const QString& component) const;
    // Rights and tests only: the declared states of the other items never change.
    void SetItemEnabled(const QString& component, bool enabled);

    // Runs the item as its handler does. A governed item reads the operator's rights afresh first and,
    // when they no longer allow it, says so (kNoItemRightMessage) and opens nothing.
    void Run(const QString& component);

    // Enables the governed items by the rights of the logged-in operator (CurrentOperator); runs on
    // every activation of the frame.
    void ApplyMenuRights();
    // The operator's right over the item as ApplyMenuRights last read it: Edit for an item no rights row
    // governs, and for every item before the rights were first read.
    ItemRight Right(const QString& component) const;
    // Reads the operator's rights afresh (the menu follows them) and answers whether he may still change
    // the item's window; throws Platform::DataError when they cannot be read.
    bool MayChange(const QString& component);

public slots:
    // 日常业务
    void N95Click();
    void N96Click();
    void N72Click();
    void N2Click();
    void N73Click();
    void N13Click();
    void N71Click();
    void N104Click();
    void N105Click();
    void N3Click();
    void N5Click();
    void N31Click();
    void N32Click();
    void N33Click();
    void N106Click();
    void N114Click();
    void N28Click();
    void N29Click();
    void N40Click();
    void N41Click();
    void N90Click();
    // 基本资料
    void N98Click();
    void N99Click();
    void N101Click();
    void N76Click();
    void N78Click();
    void N8Click();
    void N4Click();
    void N7Click();
    void N9Click();
    void N38Click();
    void N67Click();
    void N109Click();
    void N42Click();
    void N61Click();
    void N102Click();
    void N111Click();
    void N112Click();
    // 数据查询
    void N75Click();
    void N19Click();
    void N20Click();
    void N17Click();
    void N21Click();
    void N35Click();
    void N37Click();
    void N66Click();
    void N74Click();
    void N46Click();
    void N47Click();
    void N36Click();
    void N70Click();
    void N23Click();
    void N18Click();
    void N63Click();
    void N64Click();
    void N65Click();
    // 统计分析
    void N80Click();
    void N81Click();
    void N86Click();
    void N108Click();
    void N88Click();
    void N107Click();
    void N82Click();
    void N83Click();
    void N87Click();
    void N89Click();
    void N92Click();
    void N93Click();
    void N94Click();
    // 会员管理
    void N43Click();
    void N44Click();
    void N55Click();
    void N45Click();
    void N56Click();
    void N57Click();
    void N59Click();
    // 系统维护
    void N25Click();
    void N26Click();
    void N27Click();
    void N68Click();
    // 窗口
    void N12Click();
    void N50Click();
    void N51Click();
    void N52Click();
    void N53Click();
    void N54Click();

private:
    void buildMenus();
    void runAction(const QString& component);
    bool isAdministrator() const;
    QList<ItemRight> readRights();
    void applyRights(const QList<ItemRight>& rows);

    TForm1& m_frame;
    QHash<QString, QAction*> m_items;
    QSet<QString> m_disabled;           // kept apart: a hidden action reports itself disabled
    QHash<QString, ItemRight> m_rights; // governed items
    QMenu* m_windowMenu = nullptr;
};

// Installs the main menu on the frame (once) and applies the operator's rights at each activation.
// Linking this library installs it on every main window as that window is built.
MainMenu& installMainMenu(TForm1& frame);

} // namespace Kavrel
