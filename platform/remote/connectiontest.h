#pragma once
// The clients' connection test at start: connect to the dispatcher at a host and open a small dataset
// over the connection.

#include <QString>

namespace Platform {

class ClientDataSet;
class TSocketConnection;

// Closes the connection, aims it at the host, connects and opens the test dataset; false on any error
// (nothing is shown).
bool ConnectAndTest(TSocketConnection& connection, ClientDataSet& testDataSet, const QString& host);

} // namespace Platform
