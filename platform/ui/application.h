#pragma once
// The application object of the windowed programs. An error that an event handler does not catch
// (DataError from the server, any std::exception) ends that handler and shows the error box with its
// text; the event loop goes on. It also installs the Chinese font fallbacks (fonts.h), Qt's own
// Chinese translation (qttranslation.h) and the programs' own icon (programicon.h), and shows a call that
// waits long for the data server (serverwaitnotice.h).

#include "platform/ui/serverwaitnotice.h"

#include <QApplication>
#include <functional>

namespace Platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    ServerWaitNotice m_serverWait;
};

// Runs a piece of a handler; an error it throws is shown in the error box. Returns false after an error.
// For code outside the event loop (start-up steps, timers of QTest) that wants the same behaviour.
bool runGuarded(const std::function<void()>& action);

} // namespace Platform
