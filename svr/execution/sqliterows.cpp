/*
 * Reads an SQLite select's rows straight off its statement into the wire encoding. fetchSqliteRows
 * binds the parameters, takes the first step, reads each column's driver type from that first row
 * and gets field definitions from KeptFields, which describes afresh only when the shape changed.
 * Each row then writes its kept columns through writeColumn: matching stored classes go out
 * directly, everything else through toWireValue. The statement is reset on every way out.
 */
#include "svr/execution/sqliterows.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/decimalround.h"
#include "platform/remote/wiremessage.h"
#include "svr/execution/resultcolumns.h"
#include "svr/execution/sqlitestatement.h"

#include <sqlite3.h>

namespace Sedran {

namespace {

// What Qt's driver makes of a declared type when the first row does not tell.
Platform::FieldType typeOfDeclaration(const char* declared) {
    // Exact matches after lowercasing: "INTEGER" is Int and "numeric(10,2)" Float, but "bigint" or
    // "varchar(20)" fall to Text, as does an expression column, which has no declared type.
    const QString d = QString::fromUtf8(declared).toLower();
    if (d == u"integer" || d == u"int")
        return Platform::FieldType::Int;
    if (d == u"double" || d == u"float" || d == u"real" || d.startsWith(u"numeric"))
        return Platform::FieldType::Float;
    if (d == u"blob")
        return Platform::FieldType::Blob;
    if (d == u"boolean" || d == u"bool")
        return Platform::FieldType::Bool;
    return Platform::FieldType::Text;
}

Platform::FieldType driverType(sqlite3_stmt* statement, int column, bool haveRow) {
    // The first row's stored class decides; with no row, or a NULL in it, the declaration does, so
    // a column whose first value is NULL may read as another type on the next run.
    switch (haveRow ? sqlite3_column_type(statement, column) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return Platform::FieldType::Int;
    case SQLITE_FLOAT:
        return Platform::FieldType::Float;
    case SQLITE_BLOB:
        return Platform::FieldType::Blob;
    case SQLITE_TEXT:
        return Platform::FieldType::Text;
    default:
        return typeOfDeclaration(sqlite3_column_decltype(statement, column));
    }
}

// The value as Qt's driver reads it, for the conversions that only toWireValue knows.
QVariant driverValue(sqlite3_stmt* statement, int column) {
    // Used only when writeColumn has no direct form for the pair of stored class and field type.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(statement, column);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, column));
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    default:
        return QVariant();
    }
}

// "yyyy-MM-dd HH:mm:ss" as stored: it travels as it is.
bool isWireDateTime(const unsigned char* t, int length) {
    // Exactly 19 characters: '-' at indexes 4 and 7, a space at 10, ':' at 13 and 16, digits
    // elsewhere; a value with fractions of a second or a 'T' fails and is converted instead.
    if (length != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        const bool digit = t[i] >= '0' && t[i] <= '9';
        const char separator = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : 0;
        if (separator ? t[i] != separator : !digit)
            return false;
    }
    return true;
}

void writeColumn(Platform::Wire::RowEncoder& rows, sqlite3_stmt* statement, int column,
                 Platform::FieldType type) {
    Platform::Wire::CborOutput& out = rows.out();
    // Every case that does not return breaks out to the conversion after the switch.
    const int stored = sqlite3_column_type(statement, column);
    switch (stored) {
    case SQLITE_NULL:
        out.null();
        return;
    case SQLITE_TEXT:
        if (type == Platform::FieldType::Text) {
            out.utf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                     sqlite3_column_bytes(statement, column));
            return;
        }
        if (type == Platform::FieldType::DateTime) {
            const unsigned char* text = sqlite3_column_text(statement, column);
            const int length = sqlite3_column_bytes(statement, column);
            if (isWireDateTime(text, length)) {
                out.utf8(reinterpret_cast<const char*>(text), length);
                return;
            }
        }
        break;
    case SQLITE_INTEGER:
        if (type == Platform::FieldType::Int) {
            out.integer(sqlite3_column_int64(statement, column));
            return;
        }
        if (type == Platform::FieldType::Bool) {
            out.boolean(sqlite3_column_int64(statement, column) != 0);
            return;
        }
        // An integer in a Float or Money field is read as a double, then written as a number or as
        // rounded money.
        [[fallthrough]];
    case SQLITE_FLOAT:
        if (type == Platform::FieldType::Float) {
            out.number(sqlite3_column_double(statement, column));
            return;
        }
        if (type == Platform::FieldType::Money) {
            out.number(Platform::roundMoney(sqlite3_column_double(statement, column)));
            return;
        }
        break;
    case SQLITE_BLOB:
        if (type == Platform::FieldType::Blob) {
            out.bytes(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                      sqlite3_column_bytes(statement, column));
            return;
        }
        break;
    default:
        break;
    }
    // For example text stored in an Int field, or a number in a Text field, goes through the
    // QVariant conversion.
    rows.add(Platform::toWireValue(driverValue(statement, column), type));
}

// Leaves the statement reset, so that it holds no read snapshot, whatever happens.
struct ResetOnExit {
    sqlite3_stmt* statement;
    // A thrown error's message is read while the throw is built, before this reset, which would
    // clear it.
    ~ResetOnExit() { sqlite3_reset(statement); }
};

} // namespace

std::optional<FetchResult> fetchSqliteRows(QSqlQuery& query, const SqlText& sql,
                                           const QList<Platform::Param>& params,
                                           const Platform::ColumnLookup& lookup, KeptFields& kept) {
    sqlite3_stmt* statement = sqliteStatement(query);
    if (!statement)
        return std::nullopt;

    SqliteBoundTexts texts; // read by every step: it goes after the reset
    ResetOnExit resetOnExit{statement};
    const int placeholders = sqlite3_bind_parameter_count(statement);
    // The counts must match exactly; binding alone would leave missing placeholders NULL.
    if (placeholders != params.size())
        throw Platform::DataError(
            QStringLiteral("SQL语句有 %1 个参数, 请求给出了 %2 个").arg(placeholders).arg(params.size()));
    QVariantList values;
    values.reserve(params.size());
    for (const Platform::Param& p : params)
        values.append(p.value);
    bindSqliteValues(statement, values, texts);
    // Refused before any step, so a statement without columns is never run here.
    if (sqlite3_column_count(statement) == 0)
        throw Platform::DataError(QStringLiteral("该语句不返回记录"));

    // Stepped once before describing: a re-prepare happens within this step, and it yields the
    // first row whose stored classes give the driver types.
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw Platform::DataError(sqliteErrorMessage(statement));
    // A schema change prepares the statement again, within its step, and may change its columns.
    const int columnCount = sqlite3_column_count(statement);
    const int prepares = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
    QList<Platform::FieldType> types;
    types.reserve(columnCount);
    for (int i = 0; i < columnCount; ++i)
        types.append(driverType(statement, i, rc == SQLITE_ROW));
    // The lambda reads names and tables from the statement as it stands after the first step, and
    // runs only when the kept definitions no longer hold.
    const ResultFields& described = kept.of(columnCount, prepares, types, [&] {
        QList<ResultColumn> columns;
        for (int i = 0; i < columnCount; ++i)
            columns.append({QString::fromUtf8(sqlite3_column_name(statement, i)),
                            QString::fromUtf8(sqlite3_column_table_name(statement, i)), types.at(i)});
        return describeResult(columns, sql, lookup);
    });

    FetchResult result;
    result.fields = described.fields;
    Platform::Wire::RowEncoder rows;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        // positions lists only the kept fields, so a hidden column is never written.
        rows.startRow(described.positions.size());
        for (qsizetype c = 0; c < described.positions.size(); ++c)
            writeColumn(rows, statement, described.positions.at(c), described.fields.at(c).type);
        ++result.rowCount;
    }
    // The loop also stops on a failed or interrupted step, which is reported here rather than
    // returned as a short result.
    if (rc != SQLITE_DONE)
        throw Platform::DataError(sqliteErrorMessage(statement));
    result.encodedRows = rows.finish();
    return result;
}

} // namespace Sedran
