// kavrel: the back office. Starts the dispatcher when needed, connects, logs the operator in, then runs
// the main window with the graphic navigation window inside it.

#include "backoffice/shell/iniconfig.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/remote/heaptuning.h"
#include "platform/ui/application.h"
#include "platform/ui/fonts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"

#include <memory>

namespace {

int run(QApplication& app) {
    const auto settings =
        Kavrel::StartupSettings::fromIni(Kavrel::BackOfficeIniPath(), QCoreApplication::applicationDirPath());
    auto mainWindow = std::make_unique<Kavrel::TForm1>(settings);
    if (!mainWindow->FormCreate())
        return 0;
    // Maximised; on a display without a window manager, which maximises nothing, at the screen's size.
    Platform::FillScreen(*mainWindow);
    mainWindow->show();
    mainWindow->activateWindow();
    Kavrel::CreateChild(*mainWindow, QStringLiteral("TForm2")); // the navigation window, maximised
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    Platform::keepFreedMemoryForRequests();
    Platform::Application app(argc, argv);
    Platform::setProgramTitle(QStringLiteral("Venkor进销存管理系统"));
    Platform::installFontFallbacks();
    int status = 0;
    // An error that escapes is shown in the error box, and the program ends normally.
    Platform::runGuarded([&] { status = run(app); });
    return status;
}
