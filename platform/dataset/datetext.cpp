/*
 * Formats days, times and moments in the fixed texts and reads them back with a hand-written
 * parser. The parser walks the text once, run by run of digits, through readDigits and skipToTime.
 * The forms argument switches between the strict wire texts and the lenient typed ones. momentOf
 * hands a QVariant to the parser only when it holds text.
 */
#include "platform/dataset/datetext.h"

namespace Platform {

namespace {

// Reads `least` to `most` digits at s[pos]; -1 when there are fewer.
int readDigits(const QString& s, qsizetype& pos, int least, int most) {
    int value = 0;
    int count = 0;
    while (pos < s.size() && count < most && s[pos] >= u'0' && s[pos] <= u'9') {
        value = value * 10 + (s[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    // Stops at `most` digits even when more follow, so "20240" yields year 2024 and leaves the
    // last 0 for the caller to reject.
    return count >= least ? value : -1;
}

// Steps over what lies between the day and the time; false when the forms allow no such thing.
bool skipToTime(const QString& s, qsizetype& pos, bool typed) {
    // Called only with pos before the end, since the caller returns first when the day ends the
    // text.
    if (!typed) {
        if (s[pos] != u' ')
            return false;
        ++pos;
        return true;
    }
    if (s[pos] == u'T') {
        ++pos;
        return true;
    }
    // Zero blanks also pass, so "2024-01-0510:30" reads as 10:30 on that day.
    while (pos < s.size() && s[pos] == u' ')
        ++pos;
    return true;
}

} // namespace

QString dateText(const QDate& date) {
    return date.toString(kShortDateFormat);
}

QString timeText(const QTime& time) {
    return time.toString(kLongTimeFormat);
}

QString dateTimeText(const QDateTime& time) {
    return time.toString(kDateTimeFormat);
}

QString dayStartText(const QDate& day) {
    return dateText(day) + QStringLiteral(" 00:00:00");
}

QString dayEndText(const QDate& day) {
    return dateText(day) + QStringLiteral(" 23:59:59");
}

// Written out rather than QDateTime::fromString with each form in turn: a dataset reads every date of
// every row it is given through here.
QDateTime parseDateTimeText(const QString& text, DateTextForms forms) {
    const bool typed = forms == DateTextForms::Lenient;
    // Lenient forms take a month, day or hour of one digit: "2024/1/5 9:30" is 09:30 on 5 January.
    const int shortest = typed ? 1 : 2;
    const QString s = text.trimmed();
    qsizetype pos = 0;
    const int year = readDigits(s, pos, 4, 4);
    if (year < 0 || pos >= s.size() || (s[pos] != u'-' && !(typed && s[pos] == u'/')))
        return {};
    // The day must follow the same separator that came after the year, so "2024-01/05" is invalid.
    const QChar separator = s[pos++];
    const int month = readDigits(s, pos, shortest, 2);
    if (month < 0 || pos >= s.size() || s[pos] != separator)
        return {};
    ++pos;
    const int day = readDigits(s, pos, shortest, 2);
    // QDate rejects impossible days such as 2023-02-29 here.
    const QDate date(year, month, day);
    if (day < 0 || !date.isValid())
        return {};
    if (pos == s.size())
        return QDateTime(date, QTime(0, 0));
    if (!skipToTime(s, pos, typed))
        return {};
    const int hour = readDigits(s, pos, shortest, 2);
    if (hour < 0 || pos >= s.size() || s[pos] != u':')
        return {};
    ++pos;
    const int minute = readDigits(s, pos, 2, 2);
    int second = 0;
    int msec = 0;
    if (pos < s.size() && s[pos] == u':') {
        ++pos;
        second = readDigits(s, pos, 2, 2);
        if (typed && pos < s.size() && s[pos] == u'.') {
            ++pos;
            const qsizetype start = pos;
            msec = readDigits(s, pos, 1, 3);
            // Scales the fraction to milliseconds: ".5" reads as 5 from one digit and becomes 500,
            // and ".12" becomes 120.
            for (qsizetype n = pos - start; n < 3 && msec >= 0; ++n)
                msec *= 10;
        }
    } else if (!typed) {
        return {};
    }
    const QTime time(hour, minute, second, msec);
    // Minute and second were read without checks, so a minute or second of fewer than two digits
    // is caught here, as is any text left after the time.
    if (minute < 0 || second < 0 || msec < 0 || pos != s.size() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QDateTime momentOf(const QVariant& value, DateTextForms forms) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString:
        return parseDateTimeText(value.toString(), forms);
    default:
        return {};
    }
}

} // namespace Platform
