#include "svr/setup/checkdatabase.h"

#include "svr/schema/connectionfault.h"
#include "svr/setup/ownconnection.h"

#include <QStringList>

namespace Sedran::Setup {

namespace {

CheckOutcome notMade(const QString& what, const DbSettings& s, const QString& setupProgram) {
    return {CheckOutcome::NotMade,
            QStringLiteral(
                "%1。请先建立它 / make it first:\n  %2 --postgres --host %3 --port %4 --name %5 --user "
                "%6\n（PostgreSQL 的密码放在环境变量 KV_PG_PASSWORD 中 / the password in "
                "KV_PG_PASSWORD）")
                .arg(what, setupProgram, s.pgHost)
                .arg(s.pgPort)
                .arg(s.pgDatabase, s.pgUser)};
}

} // namespace

CheckOutcome checkDatabase(const DbSettings& settings, const QString& setupProgram) {
    if (const QString missing = missingDatabase(settings); !missing.isEmpty())
        return {CheckOutcome::NotMade, missing};
    bool made = false;
    const QString error = withConnection(settings, [&](QSqlDatabase& db) {
        // PostgreSQL names the tables of a schema other than public as "schema.table".
        for (const QString& table : db.tables())
            made = made ||
                   table.section(u'.', -1).compare(QLatin1String("chaozhuoyuan"), Qt::CaseInsensitive) == 0;
    });
    if (error.isEmpty()) {
        if (made)
            return {CheckOutcome::Ready, QStringLiteral("数据库已就绪 / the database is ready")};
        if (settings.kind == DbSettings::Kind::Sqlite)
            return {CheckOutcome::Unusable,
                    QStringLiteral(
                        "数据库文件“%1”中没有本系统的数据表：请移走它，再用 sedran-setup --sqlite 建立数据库")
                        .arg(settings.sqliteFile)};
        return notMade(QStringLiteral("数据库“%1”中还没有本系统的数据表").arg(settings.pgDatabase), settings,
                       setupProgram);
    }
    const ConnectionFault fault = diagnoseConnection(settings);
    if (fault == ConnectionFault::NoDatabase)
        return notMade(QStringLiteral("PostgreSQL 中还没有数据库“%1”").arg(settings.pgDatabase), settings,
                       setupProgram);
    return {CheckOutcome::Unusable,
            QStringLiteral("无法连接数据库: %1\n(%2)").arg(connectionAdvice(fault, settings), error)};
}

} // namespace Sedran::Setup
