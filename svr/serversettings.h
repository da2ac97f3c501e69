#pragma once
// Sedran's "Server.ini" in the working directory: [server] ip and user, [database] (see DbSettings), and
// [pictures] root, the folder that picture transfers are confined to.

#include "svr/schema/database.h"

#include <QString>

namespace Sedran {

struct ServerSettings {
    QString ip;
    QString user;
    DbSettings db;
    QString pictureRoot; // absolute

    static QString defaultFile() { return QStringLiteral("Server.ini"); }
    static ServerSettings load(const QString& iniPath = defaultFile());
};

} // namespace Sedran
