#include "svr/setup/createdatabase.h"

#include "platform/dataset/dataerror.h"
#include "svr/schema/connectionfault.h"
#include "svr/schema/install.h"
#include "svr/setup/ownconnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace Sedran::Setup {

namespace {

using Platform::DataError;

[[noreturn]] void cannotOpen(const QString& error) {
    throw DataError(QStringLiteral("不能连接数据库 / cannot open the database: %1").arg(error));
}

void createSqlite(const DbSettings& settings, const QString& adminPassword) {
    const QString target = settings.sqliteFile;
    if (QFileInfo::exists(target))
        throw DataError(
            QStringLiteral(
                "数据库文件已存在，未作任何改动 / the database file exists and was left untouched: %1")
                .arg(target));
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        throw DataError(QStringLiteral("文件夹不存在 / the folder does not exist: %1")
                            .arg(QFileInfo(target).absolutePath()));
    // Built under another name and renamed at the end, so that a failure leaves no half database behind.
    DbSettings building = settings;
    building.sqliteFile = target + QStringLiteral(".part");
    const auto removeBuilding = [&] {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(building.sqliteFile + QLatin1String(suffix));
    };
    removeBuilding();
    try {
        const QString error = withConnection(building, [&](QSqlDatabase& db) {
            installDatabase(db, adminPassword);
            // Leaves one self-contained file to rename.
            QSqlQuery(db).exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        });
        if (!error.isEmpty())
            cannotOpen(error);
    } catch (...) {
        removeBuilding();
        throw;
    }
    if (!QFile::rename(building.sqliteFile, target)) {
        removeBuilding();
        throw DataError(
            QStringLiteral("不能建立数据库文件 / cannot create the database file: %1").arg(target));
    }
    removeBuilding();
}

// Runs one statement on the cluster's maintenance database.
void onMaintenanceDatabase(const DbSettings& settings, const std::function<void(QSqlQuery&)>& fn) {
    DbSettings maintenance = settings;
    maintenance.pgDatabase = QStringLiteral("postgres");
    const QString error = withConnection(maintenance, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        fn(q);
    });
    if (!error.isEmpty())
        cannotOpen(error);
}

void createEmptyPostgresDatabase(const DbSettings& settings) {
    onMaintenanceDatabase(settings, [&](QSqlQuery& q) {
        const QString name = q.driver()->escapeIdentifier(settings.pgDatabase, QSqlDriver::TableName);
        if (q.exec(QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(name)))
            return;
        if (q.lastError().nativeErrorCode() == QLatin1String("42501"))
            throw DataError(
                QStringLiteral(
                    "用户“%1”无权建立数据库：请数据库管理员给它 CREATEDB 权限（alter role %1 createdb），"
                    "或替它建立一个归它所有的空数据库（create database %2 owner %1） / %1 may not "
                    "create databases: grant it CREATEDB, or make an empty database %2 that it owns")
                    .arg(settings.pgUser, settings.pgDatabase));
        throw DataError(QStringLiteral("不能建立数据库 / cannot create the database %1: %2")
                            .arg(name, q.lastError().text()));
    });
}

void createPostgres(const DbSettings& settings, const QString& adminPassword) {
    const auto install = [&](QSqlDatabase& db) {
        if (!db.tables().isEmpty())
            throw DataError(QStringLiteral("数据库 %1 中已有数据表，未作任何改动 / the database %1 already "
                                           "has tables and was left untouched")
                                .arg(settings.pgDatabase));
        // An administrator's "create database ... owner ..." on a cluster made under the C locale gives
        // SQL_ASCII, in which the system's text order (ICU) cannot be made.
        if (const QString encoding = encodingAdvice(db); !encoding.isEmpty())
            throw DataError(encoding);
        installDatabase(db, adminPassword);
    };
    // The database itself is tried first: a shop's user may own an empty database made for it, and be let
    // into no other.
    const QString error = withConnection(settings, install);
    if (error.isEmpty())
        return;
    const ConnectionFault fault = diagnoseConnection(settings, error);
    if (fault != ConnectionFault::NoDatabase)
        throw DataError(QStringLiteral("%1\n(%2)")
                            .arg(connectionAdvice(fault, settings, SettingsPlace::SetupCommandLine), error));
    createEmptyPostgresDatabase(settings);
    try {
        if (const QString again = withConnection(settings, install); !again.isEmpty())
            cannotOpen(again);
    } catch (...) {
        // What this run made, it takes away again, so that a later run starts from the same place; the
        // failure to report is the first one.
        try {
            onMaintenanceDatabase(settings, [&](QSqlQuery& q) {
                q.exec(QStringLiteral("drop database if exists %1")
                           .arg(q.driver()->escapeIdentifier(settings.pgDatabase, QSqlDriver::TableName)));
            });
        } catch (const DataError&) {
        }
        throw;
    }
}

} // namespace

void createDatabase(const DbSettings& settings, const QString& adminPassword) {
    if (settings.kind == DbSettings::Kind::Sqlite)
        createSqlite(settings, adminPassword);
    else
        createPostgres(settings, adminPassword);
}

} // namespace Sedran::Setup
