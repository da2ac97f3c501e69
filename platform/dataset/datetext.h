#pragma once
// The date and time texts of the programs, the same whatever the system's settings: a day "yyyy-MM-dd", a
// time "HH:mm:ss", a moment both joined by one blank. They travel on the wire and are stored so, and a
// moment at midnight may travel as its day alone. One parser reads them, and the other forms a text may
// come in where people type it or other programs wrote it, here and nowhere else.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace Platform {

// Also as the character array a field declaration's display format takes (declarefields.h).
inline constexpr char16_t kShortDateFormatChars[] = u"yyyy-MM-dd";
inline const QString kShortDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kLongTimeFormat = QStringLiteral("HH:mm:ss");
inline const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString dateText(const QDate& date);         // "yyyy-MM-dd"
QString timeText(const QTime& time);         // "HH:mm:ss"
QString dateTimeText(const QDateTime& time); // "yyyy-MM-dd HH:mm:ss"
// The first and last second of a day, the bounds a statement compares stored moments with.
QString dayStartText(const QDate& day); // "yyyy-MM-dd 00:00:00"
QString dayEndText(const QDate& day);   // "yyyy-MM-dd 23:59:59"

enum class DateTextForms {
    // "yyyy-MM-dd" (its midnight) and "yyyy-MM-dd HH:mm:ss", blanks around them aside: what the wire
    // carries and the database stores.
    Wire,
    // Also "/" between the parts of the day, a month, day or hour of one digit, a time without its seconds
    // or with milliseconds, and "T", several blanks or nothing between the day and the time: what a person
    // types into a box or a cell, what the stored procedures' callers have always sent, and what an older
    // program left in an SQLite database.
    Lenient,
};

// The moment a text names; invalid when it is none of the forms or no real day or time.
QDateTime parseDateTimeText(const QString& text, DateTextForms forms = DateTextForms::Wire);
// A value as a moment: a QDateTime as it is, a QDate at its midnight, a text by parseDateTimeText; invalid
// for anything else.
QDateTime momentOf(const QVariant& value, DateTextForms forms = DateTextForms::Wire);

} // namespace Platform
