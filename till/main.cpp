// tolvin: the till. Connects to the dispatcher of this machine (starting it when none runs yet), logs the
// cashier in and opens his shift, then runs the main window with its picture menu.

#include "platform/remote/heaptuning.h"
#include "platform/ui/application.h"
#include "till/pos.h"

namespace {

int run(QApplication& app) {
    Tolvin::TForm1 mainWindow(Tolvin::TillConnectionSettings::fromSocketSettings());
    if (!mainWindow.FormCreate())
        return 0;
    mainWindow.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    Platform::keepFreedMemoryForRequests();
    Platform::Application app(argc, argv);
    int status = 0;
    // An error that escapes is shown in the error box, and the program ends.
    Platform::runGuarded([&] { status = run(app); });
    return status;
}
