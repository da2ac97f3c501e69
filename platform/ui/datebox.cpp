#include "platform/ui/datebox.h"

#include "platform/dataset/datetext.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace Platform {

// The box is empty while it holds its minimum date, which it then shows as a blank: no day anybody
// types lies that far back.
DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(kShortDateFormat);
    setCalendarPopup(true);
    setSpecialValueText(QStringLiteral(" "));
    calendarWidget()->installEventFilter(this);
    setValue(QDate()); // a new box holds no date: QDateEdit's own first day would pass for one given
}

QDate DateBox::value() const {
    return isEmpty() ? QDate() : date();
}

void DateBox::setValue(const QDate& date) {
    setDate(date.isValid() ? date : minimumDate());
}

bool DateBox::isEmpty() const {
    return date() == minimumDate();
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const QString text = event->text();
    if (isEmpty() && plain && text.size() == 1 && text.at(0).isDigit()) {
        // The blank takes no typing: the key goes into the year of today's date.
        setDate(QDate::currentDate());
        setSelectedSection(YearSection);
    } else if (!isEmpty() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
               lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()) {
        setValue(QDate());
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::stepBy(int steps) {
    if (isEmpty())
        setDate(QDate::currentDate());
    else
        QDateEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled DateBox::stepEnabled() const {
    return isEmpty() ? StepUpEnabled | StepDownEnabled : QDateEdit::stepEnabled();
}

// The calendar of an empty box would open on the month of its minimum date.
bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == calendarWidget() && event->type() == QEvent::Show && isEmpty())
        calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    return QDateEdit::eventFilter(watched, event);
}

} // namespace Platform
