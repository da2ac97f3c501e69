/*
 * Points the connection at a host, connects, and proves the connection by opening a test dataset.
 * Any error gives false, with its text in the reason when one is asked for.
 */
#include "platform/remote/connectiontest.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"

namespace Platform {

bool ConnectAndTest(TSocketConnection& connection, ClientDataSet& testDataSet, const QString& host,
                    QString* reason) {
    try {
        // Both are closed before the host changes, so that each Open below starts from a closed
        // state aimed at the new host.
        connection.Close();
        connection.Host = host;
        testDataSet.Close();
        connection.Open();
        testDataSet.Open();
        return true;
    } catch (const DataError& e) {
        if (reason)
            *reason = e.message();
    } catch (const std::exception& e) {
        if (reason)
            *reason = QString::fromUtf8(e.what());
    }
    return false;
}

QString ConnectionFailedText(const QString& reason) {
    const QString failed = QStringLiteral("连接数据库失败!");
    // An empty reason gives the heading alone; otherwise a blank line separates heading and
    // reason.
    return reason.isEmpty() ? failed : failed + QStringLiteral("\n\n") + reason;
}

} // namespace Platform
