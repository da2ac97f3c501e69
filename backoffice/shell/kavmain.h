#pragma once
// The back office's MDI main window: the frame of every other window, the program's one connection to
// the data server, and the registers through which the windows pass values to each other.
//
// Child windows take part in closing the program through two optional invokable methods, asked of every
// child from the first to the last before the frame closes:
//     Q_INVOKABLE bool FormCloseQuery();  // may the window close? (its own question, if any)
//     Q_INVOKABLE void FormClose();       // closing work (settings to write), run once the program ends
// A child calls them from its own closeEvent too, so that it behaves the same when closed alone.

#include "backoffice/shell/startup.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/remote/socketconnection.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusBar>
#include <functional>

namespace Kavrel {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const StartupSettings& settings, QWidget* parent = nullptr);
    ~TForm1() override;

    // What later libraries add to the main window (the main menu, the rights on activation): each
    // extension runs at the end of the construction of every main window, in registration order.
    using Extension = std::function<void(TForm1&)>;
    static void RegisterExtension(Extension extension);

    // FormModeTag: whoever opens a window or hands it a task writes a code here first; the opened
    // window reads it. Nothing clears it. 1 lets the frame close without asking.
    int FormModeTag = 0;

    QMenuBar* MainMenu1;
    QMdiArea* MdiArea;
    QStatusBar* StatusBar1;
    QPushButton* Button1; // hidden; its caption is the bill number register of the detail lists
    Platform::TSocketConnection* SocketConnection1;
    // The connection as a window that its operator may only look at uses it: reads pass, writes are refused.
    Platform::AppServer* ViewOnlyConnection() const { return m_viewOnly; }
    Platform::ClientDataSet* ClientDataSet1; // rights rows of the logged-in operator (qian)
    Platform::ClientDataSet* ClientDataSet2; // the connection test over baobiao, left open on its row

    // Status panel 1: the logged-in operator's name, as stored.
    QString CurrentOperator() const;
    void SetCurrentOperator(const QString& name);
    // Status panel 2: a short hint that windows may show.
    QString StatusNotePanel() const;
    void SetStatusNotePanel(const QString& text);
    QString BillNumberRegister() const { return Button1->text(); }
    void SetBillNumberRegister(const QString& billNumber) { Button1->setText(billNumber); }

    // The start-up sequence: dispatcher, connection test (local address, then the fallback), then the
    // login. False when the program must end: no connection (after "连接数据库失败!"), or no login.
    bool FormCreate();
    // Asks the children, then the operator, whether the program may end.
    bool FormCloseQuery();
    // The children's closing work (FormClose), once the program ends: they close without asking again.
    void FormCloseChildren();

    // The MDI children, first (oldest) to last.
    QList<QWidget*> ChildWindows() const;
    // The child with exactly that caption (the least recently active of several), or null.
    QWidget* FindChildByCaption(const QString& caption) const;
    // Shows a window as an MDI child and brings it to the top.
    void ShowChild(QWidget* window);
    // Brings an open child to the top; a minimised child stays minimised.
    void RaiseChild(QWidget* window);

    // Opens the bill inquiry or the order inquiry in import mode for the bill window:
    // "新单引入单据", "引入查看单据" or "订单查询"; any other mode does nothing.
    void OpenImportQuery(const QString& mode);

signals:
    // Each activation of the frame; the operator's menu rights are applied here.
    void FormActivate();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    StartupSettings m_settings;
    QList<QLabel*> m_panels;              // the status bar's three panels
    Platform::ViewOnlyServer* m_viewOnly; // a child of the connection, which outlives the windows
};

// A static object in a library's source registers an extension of the main window:
//     static const Kavrel::MainWindowExtension menu([](Kavrel::TForm1& form) { BuildMainMenu(form); });
struct MainWindowExtension {
    explicit MainWindowExtension(TForm1::Extension extension) {
        TForm1::RegisterExtension(std::move(extension));
    }
};

// The main window for the whole run (null before it exists and after it is gone).
TForm1* Form1();

} // namespace Kavrel
