#include "platform/ui/serverwaitnotice.h"

#include "platform/remote/socketconnection.h"
#include "platform/ui/placement.h"

#include <QApplication>
#include <QLabel>

namespace Platform {

QString ServerWaitText(int seconds) {
    return QStringLiteral("正在等待数据服务器响应，请稍候…（已等待 %1 秒）").arg(seconds);
}

ServerWaitNotice::ServerWaitNotice() {
    TSocketConnection::setSlowAnswerHook({[this](int seconds) { waiting(seconds); }, [this] { done(); }});
}

ServerWaitNotice::~ServerWaitNotice() {
    TSocketConnection::setSlowAnswerHook({});
    done();
}

void ServerWaitNotice::waiting(int seconds) {
    if (!m_notice) {
        // A window of its own, not a child, of the kind that takes no focus (a tooltip's, which no window
        // manager frames or puts behind others): it stands over whichever window is in front, and that
        // window has the keyboard back when the answer comes.
        m_notice =
            std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                  Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        m_notice->setObjectName(QStringLiteral("ServerWaitNotice"));
        m_notice->setAttribute(Qt::WA_ShowWithoutActivating);
        // A line round it: without a window manager it has no frame of its own.
        m_notice->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_notice->setMargin(16);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const QSize before = m_notice->size();
    m_notice->setText(ServerWaitText(seconds));
    m_notice->adjustSize();
    if (!m_notice->isVisible() || m_notice->size() != before)
        CentreOver(*m_notice, QApplication::activeWindow());
    if (m_notice->isVisible())
        m_notice->raise(); // over a window shown since
    else
        m_notice->show();
}

void ServerWaitNotice::done() {
    if (!m_notice)
        return;
    m_notice.reset();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Platform
