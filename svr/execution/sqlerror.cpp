#include "svr/execution/sqlerror.h"

#include "platform/dataset/dataerror.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace Platform {

namespace {

// SQLite's SQLITE_READONLY with any of its extended codes; PostgreSQL's read_only_sql_transaction.
bool sqlErrorIsReadOnly(const QSqlQuery& query, const QSqlError& error) {
    const QSqlDriver* driver = query.driver();
    if (!driver)
        return false;
    const QString code = error.nativeErrorCode();
    switch (driver->dbmsType()) {
    case QSqlDriver::SQLite:
        return sqliteReadOnly(code.toInt());
    case QSqlDriver::PostgreSQL:
        return code == QLatin1String("25006");
    default:
        return false;
    }
}

} // namespace

bool conflictError(const QSqlQuery& query) {
    const QSqlDriver* driver = query.driver();
    if (!driver)
        return false;
    const QString code = query.lastError().nativeErrorCode();
    switch (driver->dbmsType()) {
    case QSqlDriver::SQLite: {
        const int primary = code.toInt() & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }
    case QSqlDriver::PostgreSQL:
        return code == QLatin1String("40P01") || code == QLatin1String("40001") ||
               code == QLatin1String("55P03");
    default:
        return false;
    }
}

QString conflictMessage() {
    return QStringLiteral("其他用户正在修改同样的数据，本次保存未完成，已全部撤销，请重新保存。");
}

bool sqliteReadOnly(int extendedCode) {
    return (extendedCode & 0xff) == SQLITE_READONLY;
}

QString readOnlyMessage() {
    return QStringLiteral("数据库是只读的, 无法保存: 请检查数据库文件或数据库的写权限");
}

QString databaseMessage(const QSqlQuery& query) {
    const QSqlError error = query.lastError();
    if (sqlErrorIsReadOnly(query, error))
        return readOnlyMessage();
    if (conflictError(query))
        return conflictMessage();
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.startsWith(QStringLiteral("ERROR:")))
        text = text.mid(6).trimmed();
    return text;
}

void execStatement(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DataError(databaseMessage(q));
}

} // namespace Platform
