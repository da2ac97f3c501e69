#pragma once
// Stand-ins for windows that later libraries build, registered the way those windows register, and a
// main window with the main menu installed for the logged-in administrator. No server is needed.

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/mainmenu.h"

#include <QDialog>
#include <QMdiSubWindow>
#include <memory>

namespace Kavrel {

// The bill window: takes its caption from the BillTypeCode in FormModeTag.
class TForm9 : public QWidget {
    Q_OBJECT
public:
    TForm9();
};

// A list window (商品资料), opened maximised.
class TForm7 : public QWidget {
    Q_OBJECT
public:
    TForm7();
};

// The customer list; its close can be refused, as a window with unsaved rows does.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    TForm5();
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The member-level dialog (modal item 会员等级设置); counts the instances alive.
class TForm34 : public QDialog {
    Q_OBJECT
public:
    TForm34();
    ~TForm34() override;
    static int alive;
};

// The order inquiry, which OpenImportQuery reaches through the menu item 订单查询.
class TForm54 : public QWidget {
    Q_OBJECT
public:
    TForm54();
};

// The stock status window (库存状况), here one whose building fails with a server error.
class TForm45 : public QWidget {
    Q_OBJECT
public:
    TForm45();
};

} // namespace Kavrel

namespace MenuTest {

struct Frame {
    Frame();
    ~Frame();
    std::unique_ptr<Kavrel::TForm1> form;
    Kavrel::MainMenu* menu = nullptr;

    // The open children, oldest first.
    QList<QWidget*> children() const { return form->ChildWindows(); }
    QWidget* child(const QString& caption) const { return form->FindChildByCaption(caption); }
    QMdiSubWindow* frameOf(QWidget* window) const {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    }
    QWidget* activeChild() const;
};

} // namespace MenuTest
