#pragma once
// Controls made with their documented names: tests and the windows' own code find a control, an action, a
// dataset or a report by its objectName, so every window makes them through these.

#include "platform/dataset/datetext.h"

#include <QAnyStringView>
#include <QDateTimeEdit>
#include <QSize>
#include <QString>

#include <utility>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace Platform {

// The object (any QObject: a control, an action, a dataset, a report) with its name, handed back.
template <class T> T* named(T* object, QAnyStringView name) {
    object->setObjectName(name);
    return object;
}

// new T(args..., parent) with its name: makeNamed<QLineEdit>(panel, "Edit1", u"0"_s).
template <class T, class Parent, class... A> T* makeNamed(Parent* parent, QAnyStringView name, A&&... args) {
    return named(new T(std::forward<A>(args)..., parent), name);
}

// A label with its name and text; the buddy is the box it names (its shortcut focuses that box).
QLabel* namedLabel(QWidget* parent, QAnyStringView name, const QString& text, QWidget* buddy = nullptr);

// A box that shows a value the window computes; the person cannot type into it.
QLineEdit* namedReadOnlyBox(QWidget* parent, QAnyStringView name, const QString& text = {});

// What tool buttons differ in from window to window; the defaults are a plain QToolButton's.
struct ToolButtonLook {
    Qt::ToolButtonStyle style = Qt::ToolButtonIconOnly;
    bool autoRaise = false;
    QSize minimumSize{0, 0};
};

QToolButton* namedToolButton(QWidget* parent, QAnyStringView name, const QString& text,
                             const ToolButtonLook& look = {});

// A date picker in the programs' date format with the calendar drop-down. The window sets its value after
// the format: setDateTime keeps the value's time of day, setDate gives midnight. Picker is QDateTimeEdit or
// QDateEdit, whichever the window's code reads.
template <class Picker = QDateTimeEdit>
Picker* namedDatePicker(QWidget* parent, QAnyStringView name, const QString& format = kShortDateFormat) {
    auto* picker = makeNamed<Picker>(parent, name);
    picker->setDisplayFormat(format);
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace Platform
