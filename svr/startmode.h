#pragma once
// The command-line switches: "REGSERVER", "UNREGSERVER", "AUTOMATION", "EMBEDDING" after "/" or "-", in any
// letter case. Registering wins over unregistering, both over the activation switches.

#include <QStringList>

namespace Sedran {

enum class StartMode {
    Manual,      // no switch: register, then run until closed from the tray
    RegServer,   // register and end
    UnregServer, // unregister and end
    Automation,  // started by the dispatcher: end with the last client
    Embedding,   // started for embedding: keep running without clients
};

// arguments without the program name
StartMode startModeFrom(const QStringList& arguments);

} // namespace Sedran
