#include "svr/execution/sqlitestatement.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datapacket.h"
#include "platform/dataset/datetext.h"
#include "svr/execution/sqlerror.h"

#include <QDateTime>
#include <QSqlResult>
#include <sqlite3.h>

#include <algorithm>

namespace Sedran {

namespace {

// A moment goes in as the database stores it: the clean-up trigger would rewrite any other form of it, row
// by row. A moment with an offset of its own takes Qt's form, which the trigger converts.
std::optional<QString> storedMoment(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QDateTime>())
        return std::nullopt;
    const QDateTime moment = value.toDateTime();
    if (moment.timeSpec() != Qt::LocalTime && moment.timeSpec() != Qt::UTC)
        return std::nullopt;
    return Platform::dateTimeText(moment);
}

void check(sqlite3_stmt* statement, int rc) {
    if (rc != SQLITE_OK)
        throw Platform::DataError(sqliteErrorMessage(statement));
}

void bind(sqlite3_stmt* statement, int index, const QVariant& value, SqliteBoundTexts& texts) {
    if (value.isNull())
        return check(statement, sqlite3_bind_null(statement, index));
    switch (Platform::fieldTypeOf(value.metaType())) {
    case Platform::FieldType::Bool:
    case Platform::FieldType::Int:
        return check(statement, sqlite3_bind_int64(statement, index, value.toLongLong()));
    case Platform::FieldType::Float:
        return check(statement, sqlite3_bind_double(statement, index, value.toDouble()));
    case Platform::FieldType::Blob: {
        const QByteArray b = value.toByteArray();
        return check(statement, sqlite3_bind_blob64(statement, index, b.constData(), sqlite3_uint64(b.size()),
                                                    SQLITE_TRANSIENT));
    }
    default:
        if (value.metaType() == QMetaType::fromType<QString>())
            return texts.add(index, *static_cast<const QString*>(value.constData()));
        if (const std::optional<QString> moment = storedMoment(value))
            return texts.add(index, *moment);
        return texts.add(index, value.toString());
    }
}

} // namespace

sqlite3_stmt* sqliteStatement(const QSqlQuery& query) {
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

void SqliteBoundTexts::add(int index, QStringView text) {
    const qsizetype start = m_bytes.size();
    const qsizetype room = start + m_toUtf8.requiredSpace(text.size());
    // Grown by half again at least: a resize alone would copy all the bytes for every text of a long run.
    if (room > m_bytes.capacity())
        m_bytes.reserve(std::max(room, m_bytes.capacity() * 3 / 2));
    m_bytes.resize(room);
    char* const end = m_toUtf8.appendToBuffer(m_bytes.data() + start, text);
    m_bytes.resize(end - m_bytes.data());
    m_texts.append({index, start, m_bytes.size() - start});
}

void SqliteBoundTexts::bindTo(sqlite3_stmt* statement) const {
    for (const Text& t : m_texts)
        check(statement, sqlite3_bind_text64(statement, t.index, m_bytes.data() + t.start,
                                             sqlite3_uint64(t.size), SQLITE_STATIC, SQLITE_UTF8));
}

void bindSqliteValues(sqlite3_stmt* statement, const QVariantList& values, SqliteBoundTexts& texts) {
    sqlite3_reset(statement);
    // Every placeholder with a value is bound anew: only those beyond the values need clearing.
    if (values.size() < sqlite3_bind_parameter_count(statement))
        sqlite3_clear_bindings(statement);
    for (int i = 0; i < values.size(); ++i)
        bind(statement, i + 1, values.at(i), texts);
    texts.bindTo(statement);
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
    SqliteBoundTexts texts;
    bindSqliteValues(statement, values, texts);
    const int rc = sqlite3_step(statement);
    // The message is read before the reset, which would clear it.
    const QString failure = rc == SQLITE_DONE || rc == SQLITE_ROW ? QString() : sqliteErrorMessage(statement);
    sqlite3_reset(statement);
    if (!failure.isNull())
        throw Platform::DataError(failure);
    return sqlite3_changes64(sqlite3_db_handle(statement));
}

} // namespace Sedran
