// sedran: the data server.

#include "platform/remote/heaptuning.h"
#include "platform/ui/application.h"
#include "svr/serverprogram.h"

// Tunes the heap and picks a headless platform before the application object is made, names it,
// then runs the server.
int main(int argc, char** argv) {
    Platform::keepFreedMemoryForRequests();
    Sedran::chooseHeadlessPlatform();
    Platform::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("sedran"));
    return Sedran::runServer();
}
