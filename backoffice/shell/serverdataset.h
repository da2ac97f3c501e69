#pragma once
// NewServerDataSet: a window's dataset that reads and writes through a provider of the data server on
// the main window's connection (none while no main window is open, as in the tests of rules).

#include <QString>

class QObject;

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

Platform::ClientDataSet* NewServerDataSet(QObject* owner, const QString& name, const QString& provider);

} // namespace Kavrel
