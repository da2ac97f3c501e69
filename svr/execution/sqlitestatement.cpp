#include "svr/execution/sqlitestatement.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datapacket.h"
#include "svr/execution/sqlerror.h"

#include <QDateTime>
#include <QSqlResult>
#include <sqlite3.h>

namespace Platform {

namespace {

int bindText(sqlite3_stmt* statement, int index, const QByteArray& text) {
    return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

// A moment goes in as the database stores it: the clean-up trigger would rewrite any other form of it, row
// by row. A moment with an offset of its own takes Qt's form, which the trigger converts.
std::optional<QByteArray> storedMoment(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QDateTime>())
        return std::nullopt;
    const QDateTime moment = value.toDateTime();
    if (moment.timeSpec() != Qt::LocalTime && moment.timeSpec() != Qt::UTC)
        return std::nullopt;
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
}

void bind(sqlite3_stmt* statement, int index, const QVariant& value) {
    int rc;
    if (value.isNull()) {
        rc = sqlite3_bind_null(statement, index);
    } else {
        switch (fieldTypeOf(value.metaType())) {
        case FieldType::Bool:
        case FieldType::Int:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case FieldType::Float:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case FieldType::Blob: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob64(statement, index, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const std::optional<QByteArray> moment = storedMoment(value);
            rc = bindText(statement, index, moment ? *moment : value.toString().toUtf8());
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DataError(sqliteErrorMessage(statement));
}

} // namespace

sqlite3_stmt* sqliteStatement(const QSqlQuery& query) {
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

void bindSqliteValues(sqlite3_stmt* statement, const QVariantList& values) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (int i = 0; i < values.size(); ++i)
        bind(statement, i + 1, values.at(i));
}

QString sqliteErrorMessage(sqlite3_stmt* statement) {
    sqlite3* db = sqlite3_db_handle(statement);
    const int code = sqlite3_extended_errcode(db);
    if (sqliteReadOnly(code))
        return readOnlyMessage();
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        return conflictMessage();
    return QString::fromUtf8(sqlite3_errmsg(db)).trimmed();
}

std::optional<qint64> runSqliteWrite(QSqlQuery& query, const QVariantList& values) {
    sqlite3_stmt* statement = sqliteStatement(query);
    if (!statement || sqlite3_column_count(statement) != 0)
        return std::nullopt;
    bindSqliteValues(statement, values);
    const int rc = sqlite3_step(statement);
    // The message is read before the reset, which would clear it.
    const QString failure = rc == SQLITE_DONE || rc == SQLITE_ROW ? QString() : sqliteErrorMessage(statement);
    sqlite3_reset(statement);
    if (!failure.isNull())
        throw DataError(failure);
    return sqlite3_changes64(sqlite3_db_handle(statement));
}

} // namespace Platform
