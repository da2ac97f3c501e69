/*
 * Builds the data server's fixed-size window with two labels, a tray icon painted in code and a
 * one-item menu whose action closes the window, and points the global Form1 at itself while it
 * lives. ConnectionCounter keeps the running total that Label2 shows. On the first show,
 * FormActivate runs one event-loop turn later and hides or minimises the window, and later
 * minimising hides it while the tray icon is visible. Closing asks first when liveClients reports
 * clients.
 */
#include "svr/server.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace Sedran {

TForm1* Form1 = nullptr;

namespace {

// Colours are the window's BGR values 8215298 and 8454016.
const QColor kFormColour(0x02, 0x5B, 0x7D);
const QColor kLabelColour(0x80, 0xFF, 0x80);

QFont labelFont(int pixels) {
    QFont font(QStringLiteral("隶书"));
    font.setPixelSize(pixels);
    return font;
}

QIcon trayPicture() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kFormColour);
    painter.setPen(QPen(kLabelColour, 2));
    painter.drawRoundedRect(QRectF(2, 4, 28, 24), 4, 4);
    painter.setBrush(kLabelColour);
    painter.drawEllipse(QRectF(11, 11, 10, 10));
    return QIcon(pixmap);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("数据服务器"));
    setFixedSize(345, 182);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kFormColour);
    palette.setColor(QPalette::WindowText, kLabelColour);
    setPalette(palette);

    Label1 = new QLabel(QStringLiteral("Venkor数据服务器"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(labelFont(35));
    Label2 = new QLabel(QStringLiteral("连接数量："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(labelFont(29));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 0, Qt::AlignCenter);
    layout->addWidget(Label2, 0, Qt::AlignCenter);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("关闭数据服务器"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);

    TrayIcon1 = new QSystemTrayIcon(trayPicture(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("数据服务器"));
    TrayIcon1->setContextMenu(PopupMenu1);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            restoreFromTray();
    });

    Platform::CentreOnScreen(*this);
    FormCreate();
}

TForm1::~TForm1() {
    // Cleared only while it still points here, so destroying an older window leaves a newer
    // window's Form1 alone.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate() {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        TrayIcon1->show();
}

void TForm1::ConnectionCounter(int delta) {
    m_total += delta;
    // Shows m_total minus one, because the start-up instance is counted too: after ServerProgram's
    // +1 for it and a session count of 3, m_total is 4 and the label reads 3.
    Label2->setText(QStringLiteral("客户端连接数:") + QString::number(m_total - 1));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        // Deferred so that FormActivate runs after showing completes; m_activated keeps later
        // shows, such as restoreFromTray's showNormal, from hiding the window again.
        QTimer::singleShot(0, this, &TForm1::FormActivate);
    }
}

void TForm1::FormActivate() {
    setWindowTitle(QStringLiteral("进销存数据服务器"));
    // A server that the dispatcher started ends with its last client and is never restored; minimised on
    // a display without a window manager, it would stay in sight over the till's own window.
    if (TrayIcon1->isVisible() || outOfSightWithoutTray)
        hide();
    else
        showMinimized();
    update();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The hide is queued rather than done inside the state-change handler; without a visible tray
    // icon the minimised window is left as it is.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayIcon1->isVisible())
        QTimer::singleShot(0, this, &QWidget::hide);
}

void TForm1::restoreFromTray() {
    showNormal();
    raise();
    activateWindow();
}

void TForm1::N1Click() {
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // With liveClients unset or reporting none, the close goes ahead without asking; any answer
    // other than IdYes ignores the close and leaves the server running.
    if (liveClients && liveClients() > 0 &&
        Platform::messageBox(kComServerWarningText, kComServerWarningTitle,
                             Platform::MbYesNo | Platform::MbIconWarning, this) != Platform::IdYes) {
        event->ignore();
        return;
    }
    event->accept();
    // runServer turns off quitting when the last window closes, so without this call closing the
    // window would not end the event loop.
    QCoreApplication::quit();
}

} // namespace Sedran
