#include "svr/execution/sqlerror.h"

#include "platform/dataset/dataerror.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace Platform {

namespace {

// SQLite's SQLITE_READONLY with any of its extended codes; PostgreSQL's read_only_sql_transaction.
bool readOnlyCode(QSqlDriver::DbmsType dbms, const QString& code) {
    switch (dbms) {
    case QSqlDriver::SQLite:
        return sqliteReadOnly(code.toInt());
    case QSqlDriver::PostgreSQL:
        return code == QLatin1String("25006");
    default:
        return false;
    }
}

bool conflictCode(QSqlDriver::DbmsType dbms, const QString& code) {
    switch (dbms) {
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

QSqlDriver::DbmsType dbmsOf(const QSqlQuery& query) {
    return query.driver() ? query.driver()->dbmsType() : QSqlDriver::UnknownDbms;
}

} // namespace

bool conflictError(const QSqlQuery& query) {
    return conflictCode(dbmsOf(query), query.lastError().nativeErrorCode());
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

QString databaseMessage(QSqlDriver::DbmsType dbms, const QString& code, const QString& databaseText) {
    if (readOnlyCode(dbms, code))
        return readOnlyMessage();
    if (conflictCode(dbms, code))
        return conflictMessage();
    QString text = databaseText.trimmed();
    if (text.startsWith(QStringLiteral("ERROR:")))
        text = text.mid(6).trimmed();
    return text;
}

QString databaseMessage(const QSqlQuery& query) {
    const QSqlError error = query.lastError();
    const QString text = error.databaseText().trimmed();
    return databaseMessage(dbmsOf(query), error.nativeErrorCode(), text.isEmpty() ? error.text() : text);
}

void execStatement(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DataError(databaseMessage(q));
}

} // namespace Platform
