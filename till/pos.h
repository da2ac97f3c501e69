#pragma once
// Unit Pos: the till's main window "Venkor进销存管理系统(前台)". It holds the program's one connection to
// the data server, the logged-in cashier (status panel 1 and his operator row, TillOperatorRow) and the
// mode register FormModeTag (Tag); its picture menu opens the sale window in sale or return mode, the
// hand-over, the password change, and ends the program. Every other till window is modal over it.

#include "platform/dispatcher/dispatcherstart.h"
#include "platform/remote/socketconnection.h"
#include "till/core/tillmodes.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace Platform {
class ClientDataSet;
} // namespace Platform

namespace Tolvin {

class TImage;

// Where the dispatcher listens: always the local address, at the port and with the secret of the
// socket settings that the dispatcher reads too ("Server.ini" [socket], KV_PORT), and how long a request
// waits while the data server says nothing.
struct TillConnectionSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 211;
    QString secret;
    int answerTimeoutMs = Platform::TSocketConnection::kDefaultTimeout; // [socket] answer_timeout
    // Started at the till's start when nothing listens, and again before the till reaches the data server
    // again after the connection broke: the dispatcher beside the program; none in tests. Its host and
    // port are the connection's.
    Platform::DispatcherStart dispatcher;

    static TillConnectionSettings fromSocketSettings();
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const TillConnectionSettings& settings, QWidget* parent = nullptr);
    ~TForm1() override;

    // FormModeTag: SaleMode or ReturnMode before the sale window is created, HandoverPending and
    // HandoverDone around the hand-over (tillmodes.h). 0 at start; nothing clears it.
    int Tag = NoMode;

    Platform::TSocketConnection* SocketConnection1;
    Platform::ClientDataSet* ClientDataSet2; // the connection test over baobiao
    Platform::ClientDataSet* ClientDataSet3; // TillOperatorRow: the logged-in cashier's chaozhuoyuan row
    QStatusBar* StatusBar1;
    QLabel* Label1; // the banner
    QWidget* Panel1;
    TImage* Image1;  // sale
    TImage* Image2;  // return
    TImage* Image3;  // hand-over
    TImage* Image10; // change password
    TImage* Image12; // exit

    // CurrentOperator: status panel 1, written only by the login.
    QString CurrentOperator() const;
    void SetCurrentOperator(const QString& name);

    // Start-up, before the window is shown: the connection test, then the login. False when the program
    // must end ("连接数据库失败!" was shown, or nobody logged in).
    bool FormCreate();
    // The connection test alone: starts the dispatcher when nothing listens, connects to it and opens
    // ClientDataSet2; on any failure shows "连接数据库失败!" with why, and answers false.
    bool ConnectToServer();
    // Shows the login dialog; true when a cashier logged in.
    bool RunLogin();

    // Whether the program was told to end (a login after a hand-over closed without success).
    bool Terminating() const { return m_terminating; }
    // The question before closing, unless Tag holds SaleMode.
    bool FormCloseQuery();

public slots:
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image10Click();
    void Image12Click();
    // After a hand-over that was carried out (Tag HandoverDone) the next cashier logs in; a login closed
    // without success ends the program.
    void LoginAfterHandover();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenSaleWindow(int mode);
    void Terminate();
    // Hover: a picture under the mouse is drawn opaque; the free panel makes them all transparent.
    void Image1MouseMove();
    void Image2MouseMove();
    void Image3MouseMove();
    void Image10MouseMove();
    void Image12MouseMove();
    void Panel1MouseMove();

    TillConnectionSettings m_settings;
    QList<QLabel*> m_panels; // the status bar's three panels
    bool m_terminating = false;
};

} // namespace Tolvin
