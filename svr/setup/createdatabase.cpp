#include "svr/setup/createdatabase.h"

#include "platform/dataset/dataerror.h"
#include "svr/schema/install.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Sedran::Setup {

namespace {

using Platform::DataError;

// Runs fn on a connection of its own and removes the connection afterwards, whatever happens.
template <typename Fn> void withConnection(const DbSettings& settings, Fn fn) {
    const QString name = QStringLiteral("sedran-setup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        {
            QSqlDatabase db = openConnection(settings, name);
            if (!db.isOpen())
                throw DataError(QStringLiteral("不能连接数据库 / cannot open the database: %1")
                                    .arg(db.lastError().text()));
            fn(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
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
        withConnection(building, [&](QSqlDatabase& db) {
            installDatabase(db, adminPassword);
            // Leaves one self-contained file to rename.
            QSqlQuery(db).exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        });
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

void ensurePostgresDatabase(const DbSettings& settings) {
    DbSettings maintenance = settings;
    maintenance.pgDatabase = QStringLiteral("postgres");
    withConnection(maintenance, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
        q.addBindValue(settings.pgDatabase);
        if (!q.exec())
            throw DataError(q.lastError().text());
        if (q.next())
            return;
        const QString name = db.driver()->escapeIdentifier(settings.pgDatabase, QSqlDriver::TableName);
        if (!q.exec(QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(name)))
            throw DataError(QStringLiteral("不能建立数据库 / cannot create the database %1: %2")
                                .arg(name, q.lastError().text()));
    });
}

void createPostgres(const DbSettings& settings, const QString& adminPassword) {
    ensurePostgresDatabase(settings);
    withConnection(settings, [&](QSqlDatabase& db) {
        if (!db.tables().isEmpty())
            throw DataError(QStringLiteral("数据库 %1 中已有数据表，未作任何改动 / the database %1 already "
                                           "has tables and was left untouched")
                                .arg(settings.pgDatabase));
        installDatabase(db, adminPassword);
    });
}

} // namespace

void createDatabase(const DbSettings& settings, const QString& adminPassword) {
    if (settings.kind == DbSettings::Kind::Sqlite)
        createSqlite(settings, adminPassword);
    else
        createPostgres(settings, adminPassword);
}

} // namespace Sedran::Setup
