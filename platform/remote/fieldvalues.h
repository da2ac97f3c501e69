#pragma once
// Values between the database and the wire: each field type has one form on the wire (money rounded to
// its four decimals, a date and time as text "yyyy-MM-dd HH:mm:ss") and one form to bind.

#include "platform/dataset/datapacket.h"

#include <functional>
#include <optional>

namespace Platform {

struct ColumnInfo {
    FieldType type = FieldType::Text;
    int size = 0;        // declared text width in GBK bytes; 0: none
    QString name;        // the declared spelling, where the database folds case; empty: as the database says
    bool hidden = false; // a column of the server's own that results leave out
    bool posted = false; // moved by the server's postings: a change that does not write it is not refused
                         // for its value
};

// The declared type of a table's column, when the server knows it; names compare without case.
using ColumnLookup = std::function<std::optional<ColumnInfo>(const QString& table, const QString& column)>;

// The wire form of a database value of the given type.
QVariant toWireValue(const QVariant& value, FieldType type);

// The value to bind for a column of the given type; throws DataError naming the field when the value
// cannot be such a value (text in a number column).
QVariant toBindValue(const QVariant& value, FieldType type, const QString& fieldName);

// A bit binds as the integer 1 or 0, the form both databases hold it in (an SQLite integer, a PostgreSQL
// smallint): PostgreSQL's driver would send a bool as TRUE, which no integer column takes.
QVariant bitValue(bool on);
// A parameter's value as it binds where no column type is known: a bool as a bit, anything else (NULL of
// any type too) as it is.
QVariant paramBindValue(const QVariant& value);

// Length of a text in GBK bytes, the unit of declared widths.
int gbkLength(const QString& text);

} // namespace Platform
