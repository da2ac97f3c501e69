#pragma once
// DateBox: a "yyyy-MM-dd" date box that may hold no date, for a date that may not be known (a birthday,
// an expiry). Empty, it shows nothing rather than a date of its own that a clerk would take for a stored
// one. A digit typed into it starts a date from today's with the digit in the year (typing "20250301"
// gives 2025-03-01), a step (Up, Down, the wheel) shows today, and the calendar opens on today's month;
// Delete or Backspace over its whole text empties it again.
//
//     auto* box = makeNamed<DateBox>(this, "DateTimePicker1");
//     box->setValue(QDate());           // empty
//     if (box->value().isValid()) ...   // a date was given

#include <QDate>
#include <QDateEdit>

namespace Platform {

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    QDate value() const;              // invalid while empty
    void setValue(const QDate& date); // an invalid date empties the box
    bool isEmpty() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Platform
