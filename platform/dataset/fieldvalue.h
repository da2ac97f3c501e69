#pragma once
// Conversions between the values a field holds and what callers hand it or read from it. Shared by the
// dataset, its filters and indexes, and anyone who needs the same rules (the grid's editors, printouts).

#include "platform/dataset/datapacket.h"
#include "platform/dataset/datetext.h"

#include <QDateTime>
#include <QVariant>

namespace Platform {

// The value as the field of that type stores it: text to number ("12.50" -> 12.5), "1"/"0" to bool,
// a date text as typed (platform/dataset/datetext.h) to QDateTime; money keeps four fraction digits; an empty
// text is null for every type but text. Throws DataError with a message naming the value when it cannot be
// converted.
QVariant convertFieldValue(FieldType type, const QVariant& value);
// As convertFieldValue, without throwing: false when the value does not convert.
bool tryConvertFieldValue(FieldType type, const QVariant& value, QVariant* out);
// True when the value already has the storage type of the field type (or is null).
bool hasStorageType(FieldType type, const QVariant& value);

QString valueToText(const QVariant& value);  // null: ""; a date at midnight without its time
double valueToDouble(const QVariant& value); // null or not a number: 0
qint64 valueToInteger(const QVariant& value);
bool valueToBool(const QVariant& value);          // also "1", "true", "是"
QDateTime valueToDateTime(const QVariant& value); // as typed (datetext.h); invalid when it is not a date

// Ordering used by indexes, filters and Locate: null first, numbers by value, dates by time, text by
// code point (case-sensitive), anything else by its text.
int compareValues(const QVariant& a, const QVariant& b);
// Ordering of indexes: as compareValues, but texts in Chinese collation (pinyin), as users expect a
// list sorted by name to read.
int collateValues(const QVariant& a, const QVariant& b);

} // namespace Platform
