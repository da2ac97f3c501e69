#pragma once
// Unit Server: TForm1, the data server's window. It shows the number of client connections and sits in
// the tray ("关闭数据服务器" ends the server); without a tray it stays minimised.

#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace Sedran {

// The question before the server closes with clients still connected.
inline const QString kComServerWarningTitle = QStringLiteral("COM Server Warning");
inline const QString kComServerWarningText = QStringLiteral(
    "There are still active COM objects in this application.  One or more clients may have references to "
    "these objects, so manually closing this application may cause those client application(s) to "
    "fail.\r\n\r\n"
    "Are you sure you want to close this application?");

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QLabel* Label1;
    QLabel* Label2;
    QSystemTrayIcon* TrayIcon1;
    QMenu* PopupMenu1;
    QAction* N1;

    // Adds delta to the number of live server objects (the start-up instance included) and shows the
    // clients among them.
    void ConnectionCounter(int delta);
    int connectionTotal() const { return m_total; }

    // How many client objects are alive; asked before closing.
    std::function<int()> liveClients;
    // Started by the dispatcher: without a tray the window is hidden rather than minimised.
    bool outOfSightWithoutTray = false;

public slots:
    void FormActivate();
    void N1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void restoreFromTray();

    int m_total = 0;
    bool m_activated = false;
};

// The server window while it exists, null before and after.
extern TForm1* Form1;

} // namespace Sedran
