#include "till/pos.h"

#include "forms/xiugaimima.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dispatcher/dispatchersettings.h"
#include "platform/dispatcher/portholder.h"
#include "platform/remote/connectiontest.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/placement.h"
#include "platform/ui/statuspanels.h"
#include "rules/providers/catalogue.h"
#include "till/denlu.h"
#include "till/menupicture.h"
#include "till/poskaidan.h"
#include "till/posxiaosou.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tolvin {

TillConnectionSettings TillConnectionSettings::fromSocketSettings() {
    const Platform::DispatcherSettings socket = Platform::DispatcherSettings::load();
    TillConnectionSettings settings;
    settings.port = socket.port;
    settings.secret = socket.secret;
    settings.answerTimeoutMs = socket.answerTimeoutMs;
    settings.dispatcher = Platform::DispatcherStart::besideProgram(QCoreApplication::applicationDirPath(),
                                                                   QDir::currentPath(), socket.port);
    return settings;
}

TForm1::TForm1(const TillConnectionSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_settings(settings) {
    // The dispatcher is looked for, and started, where the connection goes.
    m_settings.dispatcher.host = settings.host;
    m_settings.dispatcher.port = settings.port;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Venkor进销存管理系统(前台)"));
    // FormCanResize: every change of size is refused, by dragging or by maximising.
    setFixedSize(649, 480);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    Platform::CentreWhenShown(*this);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Label1 = Platform::makeNamed<QLabel>(central, "Label1", QStringLiteral("Venkor进销存管理系统前台v11.05"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFixedHeight(90);
    QFont bannerFont(QStringLiteral("隶书"));
    bannerFont.setPixelSize(34);
    Label1->setFont(bannerFont);
    Label1->setStyleSheet(QStringLiteral("background-color: rgb(24, 72, 140); color: white;"));
    layout->addWidget(Label1);

    Panel1 = Platform::makeNamed<QWidget>(central, "Panel1");
    Panel1->setAutoFillBackground(true);
    QPalette panelColours = Panel1->palette();
    panelColours.setColor(QPalette::Window, QColor(206, 222, 242));
    Panel1->setPalette(panelColours);
    Panel1->setMouseTracking(true);
    Panel1->installEventFilter(this);
    auto* pictures = new QHBoxLayout(Panel1);
    pictures->setContentsMargins(24, 0, 24, 0);
    const auto addPicture = [&](TImage*& member, const char* name, MenuPicture picture,
                                void (TForm1::*click)()) {
        member = Platform::makeNamed<TImage>(Panel1, name, picture);
        member->installEventFilter(this);
        connect(member, &TImage::clicked, this, click);
        pictures->addWidget(member);
    };
    addPicture(Image1, "Image1", MenuPicture::Sale, &TForm1::Image1Click);
    addPicture(Image2, "Image2", MenuPicture::Return, &TForm1::Image2Click);
    addPicture(Image3, "Image3", MenuPicture::Handover, &TForm1::Image3Click);
    addPicture(Image10, "Image10", MenuPicture::Password, &TForm1::Image10Click);
    addPicture(Image12, "Image12", MenuPicture::Exit, &TForm1::Image12Click);
    layout->addWidget(Panel1, 1);
    setCentralWidget(central);

    StatusBar1 = Platform::named(statusBar(), "StatusBar1");
    m_panels = Platform::AddStatusPanels(StatusBar1, {75, 80, 50});
    m_panels[0]->setText(QStringLiteral("当前操作员："));

    // The till's own boxes (the plain box, the error box of an error no handler caught) carry the title
    // of its other boxes, not the program file's name.
    Platform::setProgramTitle(Platform::kInfoTitle);

    SocketConnection1 = Platform::makeNamed<Platform::TSocketConnection>(this, "SocketConnection1");
    SocketConnection1->Port = settings.port;
    SocketConnection1->Secret = settings.secret;
    SocketConnection1->Timeout = settings.answerTimeoutMs;
    // The dispatcher ends with the data server when it was started to end with its last client: the next
    // request after a break starts it again, which starts the data server, so that the sale on screen can
    // be saved.
    SocketConnection1->BeforeReopen = [start = m_settings.dispatcher] {
        if (!start.program.isEmpty())
            Platform::EnsureDispatcher(start);
    };
    // A connection that breaks while the till waits for the cashier is said at once; a request that was
    // waiting (a save) shows the same words as its error. The sale on screen stays as it is, a save that
    // broke off stored nothing (it is one transaction), and the next save reaches the server again.
    connect(
        SocketConnection1, &Platform::TSocketConnection::connectionLost, this,
        [](const QString& message, bool idle) {
            if (idle) // over the window the cashier works in
                Platform::warningBox(message);
        },
        Qt::QueuedConnection);

    ClientDataSet2 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet2");
    ClientDataSet2->SetRemoteServer(SocketConnection1);
    ClientDataSet2->ProviderName = Rules::Providers::kCounters;
    ClientDataSet2->CommandText = QStringLiteral("Select * from baobiao");

    ClientDataSet3 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet3");
    ClientDataSet3->SetRemoteServer(SocketConnection1);
    ClientDataSet3->ProviderName = Rules::Providers::kOperators;
}

TForm1::~TForm1() = default;

QString TForm1::CurrentOperator() const {
    return m_panels[1]->text();
}

void TForm1::SetCurrentOperator(const QString& name) {
    m_panels[1]->setText(name);
}

bool TForm1::FormCreate() {
    return ConnectToServer() && RunLogin();
}

bool TForm1::ConnectToServer() {
    // A till started before the back office starts the dispatcher as the back office does: one that ends
    // with its last client, so that it serves the back office too while either is connected. The till
    // tries no other address.
    const QString unstarted = Platform::EnsureDispatcher(m_settings.dispatcher);
    QString reason;
    if (Platform::ConnectAndTest(*SocketConnection1, *ClientDataSet2, m_settings.host, &reason))
        return true;
    // A port held by another program is said as such, with the setting to change.
    Platform::messageBox(
        Platform::ConnectionFailedText(
            unstarted.isEmpty() ? Platform::whyNotConnected(m_settings.dispatcher, reason) : unstarted),
        Platform::kInfoTitle, Platform::MbOk | Platform::MbIconWarning, this);
    return false;
}

bool TForm1::RunLogin() {
    TForm15 login(*this);
    Platform::execDialog(login);
    return login.Tag == 1;
}

void TForm1::OpenSaleWindow(int mode) {
    Tag = mode;
    TForm9 sale(*this);
    Platform::FillScreen(sale, [&sale](bool narrow) { sale.ArrangeNarrow(narrow); });
    Platform::execDialog(sale);
}

void TForm1::Image1Click() {
    OpenSaleWindow(SaleMode);
}

void TForm1::Image2Click() {
    OpenSaleWindow(ReturnMode);
}

void TForm1::Image3Click() {
    Tag = HandoverPending;
    {
        // When it hands the shift over it writes HandoverDone.
        TForm2 handover(*this);
        Platform::execDialog(handover);
    }
    LoginAfterHandover();
}

void TForm1::LoginAfterHandover() {
    if (Tag != HandoverDone)
        return;
    if (!RunLogin()) {
        Terminate();
        return;
    }
    Tag = HandoverPending;
}

void TForm1::Image10Click() {
    Forms::TForm19 dialog(CurrentOperator(), SocketConnection1, this, QStringLiteral("取消"));
    Platform::execDialog(dialog);
}

void TForm1::Image12Click() {
    close();
}

// Closing the main window, the last one, ends the program.
void TForm1::Terminate() {
    m_terminating = true;
    close();
}

bool TForm1::FormCloseQuery() {
    if (m_terminating || Tag == SaleMode)
        return true;
    return Platform::questionBox(QStringLiteral("确实要退出系统吗?"), Platform::kInfoTitle, this);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (watched == Panel1)
            Panel1MouseMove();
        else if (watched == Image1)
            Image1MouseMove();
        else if (watched == Image2)
            Image2MouseMove();
        else if (watched == Image3)
            Image3MouseMove();
        else if (watched == Image10)
            Image10MouseMove();
        else if (watched == Image12)
            Image12MouseMove();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::Image1MouseMove() {
    Image1->SetTransparent(false);
}
void TForm1::Image2MouseMove() {
    Image2->SetTransparent(false);
}
void TForm1::Image3MouseMove() {
    Image3->SetTransparent(false);
}
void TForm1::Image10MouseMove() {
    Image10->SetTransparent(false);
}
void TForm1::Image12MouseMove() {
    Image12->SetTransparent(false);
}
void TForm1::Panel1MouseMove() {
    for (TImage* picture : {Image1, Image2, Image3, Image10, Image12})
        picture->SetTransparent(true);
}

} // namespace Tolvin
