#pragma once
// Where a running server publishes its class object: a local socket named from the class identifier, the
// user and KV_LOCAL_NAME_SUFFIX, or without it the current folder, the shop's (so that two shops on one
// machine, parallel installations and test runs keep apart). Each connection made to it is one new server
// object.

#include <QString>

namespace Platform {

QString classObjectName(const QString& clsid);

} // namespace Platform
