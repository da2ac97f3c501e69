#include "platform/remote/connectiontest.h"

#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"

namespace Platform {

bool ConnectAndTest(TSocketConnection& connection, ClientDataSet& testDataSet, const QString& host) {
    try {
        connection.Close();
        connection.Host = host;
        testDataSet.Close();
        connection.Open();
        testDataSet.Open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Platform
