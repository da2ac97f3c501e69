/*
 * Sets up the application object of the windowed programs and passes every event through
 * runGuarded, so that an exception a handler throws shows as an error box and the event loop goes
 * on.
 */
#include "platform/ui/application.h"

#include "platform/ui/fonts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/programicon.h"
#include "platform/ui/qttranslation.h"

namespace Platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    installFontFallbacks();
    installQtTranslation();
    setWindowIcon(ProgramIcon());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    // A handler that throws leaves result false, so the event counts as not handled.
    runGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

bool runGuarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (...) {
        errorBox(errorBoxText(std::current_exception()));
    }
    return false;
}

} // namespace Platform
