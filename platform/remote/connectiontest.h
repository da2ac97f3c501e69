#pragma once
// The clients' connection test at start: connect to the dispatcher at a host and open a small dataset
// over the connection; and the box of a start that failed, which says why.

#include <QString>

namespace Platform {

class ClientDataSet;
class TSocketConnection;

// Closes the connection, aims it at the host, connects and opens the test dataset; false on any error.
// Nothing is shown; `reason`, when given, receives the error's words: the dispatcher's or the data
// server's, which name what to change (the database settings, the data server's registration).
bool ConnectAndTest(TSocketConnection& connection, ClientDataSet& testDataSet, const QString& host,
                    QString* reason = nullptr);

// The text of the box that ends a start without a connection: "连接数据库失败!" and, below it, why.
QString ConnectionFailedText(const QString& reason);

} // namespace Platform
