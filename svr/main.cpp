// sedran: the data server.

#include "platform/ui/application.h"
#include "svr/serverprogram.h"

int main(int argc, char** argv) {
    Sedran::chooseHeadlessPlatform();
    Platform::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("sedran"));
    return Sedran::runServer();
}
