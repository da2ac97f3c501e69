/*
 * Builds the MDI frame: the menu bar, the MDI area, three status panels, a hidden register button,
 * the socket connection from the start-up settings, and the rights and connection-test data sets,
 * and then runs every registered extension. FormCreate must follow construction; it starts the
 * dispatcher, tests the local address and then the fallback, and runs the login, and only a true
 * result leaves the frame in use. Children are reached through the MDI area's sub-window lists.
 * Closing asks each child's invokable FormCloseQuery, then the operator unless FormModeTag is 1,
 * and finally runs each child's FormClose.
 */
#include "backoffice/shell/kavmain.h"

#include "backoffice/shell/denlu.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/statuspanels.h"
#include "rules/providers/catalogue.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace Kavrel {

namespace {

const QString kBillInquiryCaption = QStringLiteral("单据查询");

// Sets the import-mode flag of an inquiry window: the caption of its hidden button.
void setImportModeFlag(QWidget* inquiry, const QString& buttonName, const QString& mode) {
    if (!inquiry)
        return;
    // findChild searches by object name through all descendants; a window without that button is
    // left as it is.
    if (auto* flag = inquiry->findChild<QAbstractButton*>(buttonName))
        flag->setText(mode);
}

QList<TForm1::Extension>& extensions() {
    // A function-local static is built on first use, so static registration objects in other
    // sources, whose initialisation order is not fixed, still find the list.
    static QList<TForm1::Extension> list;
    return list;
}

} // namespace

void TForm1::RegisterExtension(Extension extension) {
    extensions().append(std::move(extension));
}

TForm1* Form1() {
    return WindowRegistry::Current<TForm1>();
}

TForm1::TForm1(const StartupSettings& settings, QWidget* parent) : QMainWindow(parent), m_settings(settings) {
    // Registering the window lets Form1() return it.
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Venkor进销存管理系统 v11.05"));

    MainMenu1 = Platform::named(menuBar(), "MainMenu1");

    MdiArea = Platform::makeNamed<QMdiArea>(this, "MdiArea");
    setCentralWidget(MdiArea);

    StatusBar1 = Platform::named(statusBar(), "StatusBar1");
    // Panel 0 holds the fixed label, panel 1 the operator's name and panel 2 the note; the
    // accessors below index these three.
    m_panels = Platform::AddStatusPanels(StatusBar1, {75, 80, 50});
    m_panels[0]->setText(QStringLiteral("当前操作员："));

    Button1 = Platform::makeNamed<QPushButton>(this, "Button1", QStringLiteral("2009072700034"));
    Button1->hide();

    SocketConnection1 = Platform::makeNamed<Platform::TSocketConnection>(this, "SocketConnection1");
    SocketConnection1->Port = settings.port;
    SocketConnection1->Secret = settings.secret;
    SocketConnection1->Timeout = settings.answerTimeoutMs;
    // Parented to the connection, so it is destroyed together with the connection.
    m_viewOnly = new Platform::ViewOnlyServer(*SocketConnection1, SocketConnection1);
    // The next request after a break starts the dispatcher again (it ended with the data server), which
    // starts the data server.
    SocketConnection1->BeforeReopen = [this] { EnsureDispatcher(m_settings); };
    // A connection that breaks while no request waits on it is told at once, in the program's words; a
    // request that was waiting shows the same words as its error. Nothing stored is touched, the windows
    // keep what they have not sent, and their next request reaches the server again.
    connect(
        SocketConnection1, &Platform::TSocketConnection::connectionLost, this,
        [this](const QString& message, bool idle) {
            if (idle)
                Platform::warningBox(message, Platform::kInfoTitle, this);
        },
        Qt::QueuedConnection);

    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    ClientDataSet1->SetRemoteServer(SocketConnection1);
    ClientDataSet1->ProviderName = Rules::Providers::kRights;

    ClientDataSet2 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet2");
    ClientDataSet2->SetRemoteServer(SocketConnection1);
    ClientDataSet2->ProviderName = Rules::Providers::kCounters;
    ClientDataSet2->CommandText = QStringLiteral("select * from baobiao");

    // Extensions run last, so every member above already exists for them.
    for (const Extension& extension : extensions())
        extension(*this);
}

TForm1::~TForm1() = default;

QString TForm1::CurrentOperator() const {
    return m_panels[1]->text();
}
void TForm1::SetCurrentOperator(const QString& name) {
    m_panels[1]->setText(name);
}
QString TForm1::StatusNotePanel() const {
    return m_panels[2]->text();
}
void TForm1::SetStatusNotePanel(const QString& text) {
    m_panels[2]->setText(text);
}

bool TForm1::FormCreate() {
    const QString unstarted = EnsureDispatcher(m_settings);
    QString reason;
    bool connected = ConnectAndTest(*SocketConnection1, *ClientDataSet2, m_settings.host, &reason);
    // Why the local address failed is what the shop can change; nothing listening there is said as the
    // dispatcher's start found it, another program on the port as such.
    if (!unstarted.isEmpty())
        reason = unstarted;
    else if (!connected)
        reason = whyNotConnected(m_settings, reason);
    if (!connected && !m_settings.fallbackHost.isEmpty()) {
        QString fallbackReason;
        connected =
            ConnectAndTest(*SocketConnection1, *ClientDataSet2, m_settings.fallbackHost, &fallbackReason);
        // The fallback host and its reason are appended even when the fallback succeeds; the text
        // is shown only on failure.
        reason += QStringLiteral("\n（备用地址 %1：%2）").arg(m_settings.fallbackHost, fallbackReason);
    }
    if (!connected) {
        Platform::messageBox(Platform::ConnectionFailedText(reason), Platform::kInfoTitle,
                             Platform::MbOk | Platform::MbIconWarning, this);
        return false;
    }
    TForm15 login(SocketConnection1);
    // The login dialog shares the frame's connection and runs modally on the stack before the
    // frame is used.
    Platform::execDialog(login);
    if (login.Tag != 1)
        return false;
    SetCurrentOperator(login.LoggedInName());
    return true;
}

QList<QWidget*> TForm1::ChildWindows() const {
    QList<QWidget*> children;
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->widget())
            children.append(sub->widget());
    }
    return children;
}

QWidget* TForm1::FindChildByCaption(const QString& caption) const {
    // Least recently active first, so that of two children with one caption the older-used one wins.
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        QWidget* child = sub->widget();
        if (child && child->windowTitle() == caption)
            return child;
    }
    return nullptr;
}

void TForm1::ShowChild(QWidget* window) {
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // A window not yet in this area is wrapped; with WA_DeleteOnClose on both the window and its
    // sub-window, closing the sub-window destroys the window too.
    if (!sub || sub->mdiArea() != MdiArea) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        sub = MdiArea->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        Platform::KeepFocusedBox(sub);
    }
    window->show();
    RaiseChild(window);
}

void TForm1::RaiseChild(QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window ? window->parentWidget() : nullptr);
    if (!sub)
        return;
    // The state is recorded first and restored afterwards, in case activating or raising brings a
    // minimised child back.
    const bool minimised = sub->isMinimized();
    MdiArea->setActiveSubWindow(sub);
    sub->raise();
    if (minimised)
        sub->showMinimized();
}

void TForm1::OpenImportQuery(const QString& mode) {
    if (mode == u"新单引入单据" || mode == u"引入查看单据") {
        QWidget* inquiry = FindChildByCaption(kBillInquiryCaption);
        if (inquiry) {
            RaiseChild(inquiry);
        } else if ((inquiry = WindowRegistry::Create(QStringLiteral("TForm25")))) {
            ShowChild(inquiry);
        }
        // The flag is set on the raised window or the new one alike; a failed creation leaves a
        // null, which the helper ignores.
        setImportModeFlag(inquiry, QStringLiteral("Button3"), mode);
    } else if (mode == u"订单查询") {
        // The menu item 订单查询 writes its code and raises or creates the order inquiry.
        if (auto* item = MainMenu1->findChild<QAction*>(QStringLiteral("N75")))
            item->trigger();
        else
            FormModeTag = 75;
        setImportModeFlag(WindowRegistry::Current(QStringLiteral("TForm54")), QStringLiteral("Button1"),
                          mode);
    }
}

bool TForm1::FormCloseQuery() {
    for (QWidget* child : ChildWindows()) {
        bool mayClose = true;
        // A child without the method counts as agreeing; the first refusal stops the loop, so
        // later children are not asked.
        if (child->metaObject()->indexOfMethod("FormCloseQuery()") >= 0 &&
            QMetaObject::invokeMethod(child, "FormCloseQuery", Q_RETURN_ARG(bool, mayClose)) && !mayClose)
            return false;
    }
    if (FormModeTag == 1)
        return true;
    return Platform::questionBox(QStringLiteral("确实要退出系统吗?"), Platform::kInfoTitle, this);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Closing work runs only after every child and the operator have agreed.
    FormCloseChildren();
    event->accept();
}

void TForm1::FormCloseChildren() {
    for (QWidget* child : ChildWindows()) {
        if (child->metaObject()->indexOfMethod("FormClose()") >= 0)
            QMetaObject::invokeMethod(child, "FormClose");
    }
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // ActivationChange arrives both on gaining and on losing the focus; isActiveWindow keeps only
    // the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit FormActivate();
}

} // namespace Kavrel
