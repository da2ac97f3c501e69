#pragma once
// The back office's main window, logged in as 管理员, on a live server over a tour database: where the
// tests that open every registered window start.

#include "backoffice/shell/kavmain.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <memory>

namespace Tour {

class Frame {
public:
    // Makes and fills the database and starts the server; connect() then opens the main window on it.
    Frame();
    ~Frame();

    // Connects the main window and sets the operator; false when the server does not answer.
    bool connect();
    Kavrel::TForm1& window() { return *m_frame; }
    TestSupport::TempDatabase& database() { return *m_database; }
    // Closes every MDI child and hides every other window the frame's children opened.
    void closeChildren();

private:
    std::unique_ptr<TestSupport::TempDatabase> m_database;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<Kavrel::TForm1> m_frame;
};

} // namespace Tour
