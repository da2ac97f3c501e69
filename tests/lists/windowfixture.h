#pragma once
// The back office's main window connected to a live server on a temporary database, for the list
// windows; rows are arranged and read through the fixture's own SQL connection.

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/startup.h"
#include "tests/lists/livefixture.h"

struct ListsWindowFixture : ListsLiveFixture {
    std::unique_ptr<Kavrel::TForm1> form;

    bool open(const QString& name) {
        start(name);
        Kavrel::StartupSettings settings;
        settings.port = server->port();
        form = std::make_unique<Kavrel::TForm1>(settings);
        return Kavrel::ConnectAndTest(*form->SocketConnection1, *form->ClientDataSet2,
                                      QStringLiteral("127.0.0.1"));
    }
    void close() {
        form->FormModeTag = 1;
        form.reset();
        stop();
    }
};
