/*
 * Builds the menu bar from the MenuItems table, keeps each action under its component name, and
 * sends every click and every NxxClick handler through Run. Run checks that the item is enabled
 * and, for a governed item, reads the rights again. It then either runs a window action here or
 * passes the item to OpenMenuItem. The rights live in m_rights and show on the actions through
 * SetItemEnabled, which also keeps m_disabled up to date. The object is a child of the frame and
 * is found again by its object name, which is how installMainMenu keeps to one menu per frame.
 */
#include "backoffice/shell/menu/mainmenu.h"

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/childwindows.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/menurights.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "forms/xiugaimima.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace Kavrel {

namespace {
// Every main window of the program gets its menu while it is built.
const MainWindowExtension extension([](TForm1& frame) { installMainMenu(frame); });
} // namespace

// Parenting to the frame makes the frame delete this object along with itself.
MainMenu::MainMenu(TForm1& frame) : QObject(&frame), m_frame(frame) {
    // Of looks the object up by this name, so renaming it would make installMainMenu build a
    // second menu on the same frame.
    setObjectName(QStringLiteral("MainMenuHandlers"));
    buildMenus();
    // The change-password dialog needs the logged-in operator and the connection of the main window.
    WindowRegistry::RegisterFactory(QStringLiteral("TForm19"), []() -> QWidget* {
        // The main window is looked up each time the dialog is created, not when the factory is
        // registered; with no main window the factory returns null.
        TForm1* main = Form1();
        return main ? new Forms::TForm19(main->CurrentOperator(), main->SocketConnection1) : nullptr;
    });
}

MainMenu* MainMenu::Of(const TForm1& frame) {
    // Only a direct child counts, so a MainMenu parented to some other widget on the frame is
    // never returned.
    return frame.findChild<MainMenu*>(QStringLiteral("MainMenuHandlers"), Qt::FindDirectChildrenOnly);
}

void MainMenu::buildMenus() {
    QList<QMenu*> menus;
    // The menus are added in TopMenuCaptions order, so index def.menu (0 to 6) picks the matching
    // QMenu.
    for (const QString& caption : TopMenuCaptions())
        menus.append(m_frame.MainMenu1->addMenu(caption));
    // This relies on 窗口 being the last caption; reordering TopMenuCaptions would hang the window
    // list on another menu.
    m_windowMenu = Platform::named(menus.last(), "WindowMenu");
    for (const MenuItemDef& def : MenuItems()) {
        QMenu* menu = menus[def.menu];
        QAction* action = Platform::named(
            def.isSeparator() ? menu->addSeparator() : menu->addAction(def.caption), def.component);
        action->setVisible(def.visible);
        m_items.insert(def.component, action);
        // The action must already be in m_items, because SetItemEnabled looks it up there and
        // returns early when it is missing. Declared-disabled items such as N95 would otherwise
        // never reach m_disabled.
        SetItemEnabled(def.component, def.enabled);
        if (!def.isSeparator()) {
            const QString component = def.component;
            // Separators get no connection, but they are still stored and named, so Item and
            // SetItemEnabled work for them too.
            connect(action, &QAction::triggered, this, [this, component] { Run(component); });
        }
    }
    // The window list is rebuilt each time the menu opens, so it always matches the children open
    // at that moment.
    connect(m_windowMenu, &QMenu::aboutToShow, this,
            [this] { FillWindowList(*m_windowMenu, *m_frame.MdiArea); });
}

QAction* MainMenu::Item(const QString& component) const {
    return m_items.value(component);
}

bool MainMenu::IsItemEnabled(const QString& component) const {
    // Gives N95 (declared InvisibleDisabled) false, and N96 (declared Invisible) true even though
    // it is hidden. An unknown component gives false.
    return m_items.contains(component) && !m_disabled.contains(component);
}

void MainMenu::SetItemEnabled(const QString& component, bool enabled) {
    QAction* action = Item(component);
    if (!action)
        return;
    action->setEnabled(enabled);
    if (enabled)
        m_disabled.remove(component);
    else
        m_disabled.insert(component);
}

void MainMenu::Run(const QString& component) {
    const MenuItemDef* def = FindMenuItem(component);
    // An unknown component, a separator or a disabled item returns silently, whether the call came
    // from the menu or from another window's call to a handler.
    if (!def || def->isSeparator() || !IsItemEnabled(component))
        return;
    // The rights may have changed since the frame was last activated (taken away in another office, the
    // operator deleted): a governed item reads them afresh before it opens anything. A read that fails
    // says why in the connection's words rather than as a missing right.
    if (GovernedComponents().contains(component)) {
        // A read error thrown here leaves Run uncaught. ApplyMenuRights grants everything to the
        // administrator and nothing to a disconnected operator, so in that case the check below
        // fails and the message is shown.
        if (!isAdministrator() && m_frame.SocketConnection1->Connected())
            applyRights(readRights());
        else
            ApplyMenuRights();
        if (!IsItemEnabled(component)) {
            Platform::informationBox(kNoItemRightMessage, Platform::kInfoTitle, &m_frame);
            return;
        }
    }
    // Only Action items are handled in this class; Nothing items also go to OpenMenuItem so that
    // their code is still written.
    if (def->pattern == ItemPattern::Action)
        runAction(component);
    else
        OpenMenuItem(m_frame, *def);
}

void MainMenu::runAction(const QString& component) {
    QMdiArea& area = *m_frame.MdiArea;
    // A component not named in this chain does nothing.
    if (component == u"N27")
        m_frame.close(); // through the frame's close question
    else if (component == u"N50")
        TileChildren(area);
    else if (component == u"N51")
        CascadeChildren(area);
    else if (component == u"N52")
        ArrangeIcons(area);
    else if (component == u"N53")
        MinimiseAllChildren(area);
    else if (component == u"N54")
        CloseAllChildren(area);
}

// Unlike Run and MayChange, this path swallows DataError, so for a non-administrator a failed read
// leaves every governed item disabled.
void MainMenu::ApplyMenuRights() {
    QList<ItemRight> rows;
    // The frame never connects on its own after the start: without a connection nothing is granted.
    if (!isAdministrator() && m_frame.SocketConnection1->Connected()) {
        try {
            rows = readRights();
        } catch (const Platform::DataError&) {
            rows.clear(); // rights that cannot be read grant nothing
        }
    }
    applyRights(rows);
}

bool MainMenu::MayChange(const QString& component) {
    // The read is made even without a connection, and its DataError reaches the caller. For the
    // administrator, Right falls back to the rights applied earlier, or to Edit.
    if (!isAdministrator())
        applyRights(readRights());
    // View alone gives false: the window may open but may not change anything.
    return Right(component) == ItemRight::Edit;
}

bool MainMenu::isAdministrator() const {
    return m_frame.CurrentOperator() == kAdministratorName;
}

QList<ItemRight> MainMenu::readRights() {
    return ReadOperatorRights(*m_frame.ClientDataSet1, m_frame.CurrentOperator());
}

// The two lists are paired by position. For a non-administrator with rows [Edit, None, View], N72
// becomes Edit and enabled, N2 None and disabled, N73 View and enabled, and every later governed
// item None and disabled.
void MainMenu::applyRights(const QList<ItemRight>& rows) {
    const QList<ItemRight> rights = GovernedItemRights(isAdministrator(), rows);
    const QStringList& governed = GovernedComponents();
    for (int i = 0; i < governed.size(); ++i) {
        SetItemEnabled(governed[i], rights[i] != ItemRight::None);
        m_rights.insert(governed[i], rights[i]);
    }
}

ItemRight MainMenu::Right(const QString& component) const {
    // Components never passed through applyRights, governed or not, answer Edit.
    return m_rights.value(component, ItemRight::Edit);
}

// One handler per item; the trailing static_assert takes the semicolon after each use.
#define KV_MENU_HANDLER(item)                                                                                \
    void MainMenu::item##Click() {                                                                           \
        Run(QStringLiteral(#item));                                                                          \
    }                                                                                                        \
    static_assert(true)

// Each use defines one NxxClick slot declared in the header. A name that has no MenuItems entry
// produces a handler that does nothing, because Run finds no item for it.
KV_MENU_HANDLER(N95);
KV_MENU_HANDLER(N96);
KV_MENU_HANDLER(N72);
KV_MENU_HANDLER(N2);
KV_MENU_HANDLER(N73);
KV_MENU_HANDLER(N13);
KV_MENU_HANDLER(N71);
KV_MENU_HANDLER(N104);
KV_MENU_HANDLER(N105);
KV_MENU_HANDLER(N3);
KV_MENU_HANDLER(N5);
KV_MENU_HANDLER(N31);
KV_MENU_HANDLER(N32);
KV_MENU_HANDLER(N33);
KV_MENU_HANDLER(N106);
KV_MENU_HANDLER(N114);
KV_MENU_HANDLER(N28);
KV_MENU_HANDLER(N29);
KV_MENU_HANDLER(N40);
KV_MENU_HANDLER(N41);
KV_MENU_HANDLER(N90);
KV_MENU_HANDLER(N98);
KV_MENU_HANDLER(N99);
KV_MENU_HANDLER(N101);
KV_MENU_HANDLER(N76);
KV_MENU_HANDLER(N78);
KV_MENU_HANDLER(N8);
KV_MENU_HANDLER(N4);
KV_MENU_HANDLER(N7);
KV_MENU_HANDLER(N9);
KV_MENU_HANDLER(N38);
KV_MENU_HANDLER(N67);
KV_MENU_HANDLER(N109);
KV_MENU_HANDLER(N42);
KV_MENU_HANDLER(N61);
KV_MENU_HANDLER(N102);
KV_MENU_HANDLER(N111);
KV_MENU_HANDLER(N112);
KV_MENU_HANDLER(N75);
KV_MENU_HANDLER(N19);
KV_MENU_HANDLER(N20);
KV_MENU_HANDLER(N17);
KV_MENU_HANDLER(N21);
KV_MENU_HANDLER(N35);
KV_MENU_HANDLER(N37);
KV_MENU_HANDLER(N66);
KV_MENU_HANDLER(N74);
KV_MENU_HANDLER(N46);
KV_MENU_HANDLER(N47);
KV_MENU_HANDLER(N36);
KV_MENU_HANDLER(N70);
KV_MENU_HANDLER(N23);
KV_MENU_HANDLER(N18);
KV_MENU_HANDLER(N63);
KV_MENU_HANDLER(N64);
KV_MENU_HANDLER(N65);
KV_MENU_HANDLER(N80);
KV_MENU_HANDLER(N81);
KV_MENU_HANDLER(N86);
KV_MENU_HANDLER(N108);
KV_MENU_HANDLER(N88);
KV_MENU_HANDLER(N107);
KV_MENU_HANDLER(N82);
KV_MENU_HANDLER(N83);
KV_MENU_HANDLER(N87);
KV_MENU_HANDLER(N89);
KV_MENU_HANDLER(N92);
KV_MENU_HANDLER(N93);
KV_MENU_HANDLER(N94);
KV_MENU_HANDLER(N43);
KV_MENU_HANDLER(N44);
KV_MENU_HANDLER(N55);
KV_MENU_HANDLER(N45);
KV_MENU_HANDLER(N56);
KV_MENU_HANDLER(N57);
KV_MENU_HANDLER(N59);
KV_MENU_HANDLER(N25);
KV_MENU_HANDLER(N26);
KV_MENU_HANDLER(N27);
KV_MENU_HANDLER(N68);
KV_MENU_HANDLER(N12);
KV_MENU_HANDLER(N50);
KV_MENU_HANDLER(N51);
KV_MENU_HANDLER(N52);
KV_MENU_HANDLER(N53);
KV_MENU_HANDLER(N54);
#undef KV_MENU_HANDLER

MainMenu& installMainMenu(TForm1& frame) {
    // An existing menu is returned as it is, so a second call neither adds a second set of menus
    // nor connects FormActivate twice.
    if (MainMenu* installed = MainMenu::Of(frame))
        return *installed;
    auto* menu = new MainMenu(frame);
    // The activation hookup is made here rather than in the constructor, so a MainMenu constructed
    // directly does not reapply rights when the frame is activated.
    QObject::connect(&frame, &TForm1::FormActivate, menu, &MainMenu::ApplyMenuRights);
    return *menu;
}

} // namespace Kavrel
