/*
 * Runs the till against a TillServer from a temporary working directory, with free functions that
 * drive a sale window as a cashier would. The constructor moves into the directory, builds the
 * server, lets the caller seed it, then takes the connected main window and sets the operator. The
 * destructor releases the main window before the server and then restores the directory. If the
 * directory cannot be entered, the constructor makes no server and no main window.
 */
#include "tests/till/salesession.h"

#include "platform/ui/dbgrid.h"
#include "till/zhanson.h"

#include <QLineEdit>
#include <QTest>

namespace TillTest {

SaleSession::SaleSession(const std::function<void(TillServer&)>& seed, Sedran::DbSettings::Kind kind)
    : m_startDir(QDir::currentPath()) {
    if (!QDir::setCurrent(m_dir.path()))
        return;
    m_server = std::make_unique<TillServer>(kind);
    if (seed)
        seed(*m_server);
    m_main = m_server->connectedMainWindow();
    if (m_main)
        m_main->SetCurrentOperator(u"收银员"_qs);
}

SaleSession::~SaleSession() {
    // The main window goes first, before the server it was taken from.
    m_main.reset();
    m_server.reset();
    QDir::setCurrent(m_startDir);
}

std::unique_ptr<Tolvin::TForm9> SaleSession::openSaleWindow(int mode) {
    // The mode is put in the main window's Tag before the sale window is built from that main
    // window.
    m_main->Tag = mode;
    auto window = std::make_unique<Tolvin::TForm9>(*m_main);
    window->resize(1280, 800);
    window->show();
    window->activateWindow();
    // A window that never becomes active only gives a warning, and the test goes on.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the sale window did not become active");
    return window;
}

void ring(Tolvin::TForm9& window, const QString& entry) {
    window.Edit10->setFocus();
    window.Edit10->setText(entry);
    QTest::keyClick(window.Edit10, Qt::Key_Return);
}

void useCard(Tolvin::TForm9& window, const QString& number) {
    window.Edit9->setFocus();
    window.Edit9->setText(number);
    QTest::keyClick(window.Edit9, Qt::Key_Return);
}

// Any TForm4 dialog that opens is double-clicked in its grid at the current row; other dialogs are
// left untouched.
void takeFirstGift(Platform::MessageCapture& capture) {
    capture.onDialog = [](QDialog& dialog) {
        if (auto* gifts = qobject_cast<Tolvin::TForm4*>(&dialog))
            gifts->DBGrid1DblClick();
    };
}

bool typeInCell(Tolvin::TForm9& window, const QString& field, const QString& text) {
    window.DBGrid1->setFocus();
    window.DBGrid1->setSelectedField(field);
    window.DBGrid1->openEditor();
    auto* editor = qobject_cast<QLineEdit*>(window.DBGrid1->currentEditor());
    if (!editor)
        return false;
    // selectAll makes the typed text replace the cell's contents; nothing here commits the edit,
    // so that is left to the caller.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return true;
}

} // namespace TillTest
