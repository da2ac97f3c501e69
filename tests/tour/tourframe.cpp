/*
 * Builds the back-office main window against a temporary SQLite database holding the tour rows,
 * with a live server in front of it. The constructor prepares the database and the server;
 * connect() must run before window() or closeChildren(), because m_frame stays null until then.
 */
#include "tests/tour/tourframe.h"

#include "backoffice/shell/menu/menurights.h"
#include "tests/tour/tourdatabase.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace Tour {

using namespace Qt::StringLiterals;

Frame::Frame() : m_database(TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite)) {
    // A constructor cannot return false, so a failed fill throws.
    if (!fillTourDatabase(m_database->connect(u"tour"_s)))
        throw std::runtime_error("the tour's rows could not be written");
    m_server = std::make_unique<TestSupport::LiveServer>(m_database->settings());
}

Frame::~Frame() {
    if (m_frame) {
        m_frame->FormModeTag = 1; // the frame goes without its question
        closeChildren();
        m_frame.reset();
    }
}

bool Frame::connect() {
    Kavrel::StartupSettings settings;
    settings.port = m_server->port();
    m_frame = std::make_unique<Kavrel::TForm1>(settings);
    // On failure m_frame is already set, so the destructor still closes it.
    if (!Kavrel::ConnectAndTest(*m_frame->SocketConnection1, *m_frame->ClientDataSet2, settings.host))
        return false;
    m_frame->SetCurrentOperator(Kavrel::kAdministratorName);
    return true;
}

void Frame::closeChildren() {
    for (QMdiSubWindow* sub : m_frame->MdiArea->subWindowList())
        delete sub;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != m_frame.get() && top->isVisible())
            top->hide();
    }
    // Lets the hides and deletions above take effect before the next test starts.
    QApplication::processEvents();
}

} // namespace Tour
