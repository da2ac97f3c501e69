/*
 * Sorts the database that the settings name into one of CheckOutcome's exit codes, with advice for
 * the person starting the programs. It connects only when missingDatabase reports nothing, asks
 * unsetDatabaseAdvice whether the tables are made, and on a failed connection lets
 * diagnoseConnection tell a missing PostgreSQL database from other faults.
 */
#include "svr/setup/checkdatabase.h"

#include "svr/schema/connectionfault.h"
#include "svr/setup/ownconnection.h"

#include <QStringList>

namespace Sedran::Setup {

CheckOutcome checkDatabase(const DbSettings& settings, const QString& setupProgram) {
    if (const QString missing = missingDatabase(settings); !missing.isEmpty())
        return {CheckOutcome::NotMade, missing};
    QString unset;
    const QString error =
        withConnection(settings, [&](QSqlDatabase& db) { unset = unsetDatabaseAdvice(db, setupProgram); });
    if (error.isEmpty()) {
        if (unset.isEmpty())
            return {CheckOutcome::Ready, QStringLiteral("数据库已就绪 / the database is ready")};
        // A SQLite file without the tables is no database of this system: nothing makes it in place.
        return {settings.kind == DbSettings::Kind::Sqlite ? CheckOutcome::Unusable : CheckOutcome::NotMade,
                unset};
    }
    // Only a missing PostgreSQL database counts as not made. Every other connection fault is
    // Unusable, with advice and the driver's text.
    const ConnectionFault fault = diagnoseConnection(settings, error);
    if (fault == ConnectionFault::NoDatabase)
        return {CheckOutcome::NotMade,
                QStringLiteral(
                    "PostgreSQL 中没有数据库“%1”：请检查 Server.ini [database] 的 name 是否写对；还没有建立"
                    "它时，请用下面的命令建立 / check the name in Server.ini, or make the database:\n  %2")
                    .arg(settings.pgDatabase, setupCommand(settings, setupProgram))};
    return {CheckOutcome::Unusable,
            QStringLiteral("无法连接数据库: %1\n(%2)").arg(connectionAdvice(fault, settings), error)};
}

} // namespace Sedran::Setup
