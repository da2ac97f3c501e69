/*
 * Binds four edit widgets to one field each through a FieldLink. The first callback shows the
 * field's value as it changes, and the second writes whatever edit is still pending when the
 * dataset asks. Each widget remembers what it last showed (DBEdit uses its modified flag), so a
 * write happens only when the person changed something. Signals are blocked while a value is
 * shown, so showing a value never counts as an edit.
 */
#include "platform/ui/dbedits.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/fieldlink.h"

#include <QCalendarWidget>
#include <QSignalBlocker>

namespace Platform {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent), m_link(new FieldLink(
                             this,
                             [this](Field* field) {
                                 // Clearing the modified flag and the remembered refusal keeps a
                                 // freshly shown value from being written back.
                                 setText(field ? field->AsString() : QString());
                                 setModified(false);
                                 m_refused.clear();
                                 // The box turns read-only whenever the link cannot write.
                                 setReadOnly(!m_link->canWrite());
                             },
                             [this] { writeIfModified(); })) {
    // Its window being hidden, the box goes with it (a dialog closed, or deleted while shown): what it
    // holds typed is no longer meant, and a refusal would speak over the window that comes next. A text
    // refused as the dataset posted is not refused again as the focus leaves for the box saying so.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // A text that equals the last refusal was reported already, so leaving the box does not
        // report it again.
        if (!window()->isHidden() && text() != m_refused)
            writeIfModified();
    });
}

void DBEdit::writeIfModified() {
    if (!isModified())
        return;
    try {
        m_link->write(text());
    } catch (const DataError&) {
        // The refused text is remembered, and the error is rethrown for the caller to show.
        m_refused = text();
        throw;
    }
}

void DBEdit::setDataField(ClientDataSet* dataSet, const QString& fieldName) {
    m_link->setDataField(dataSet, fieldName);
}

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent), m_link(new FieldLink(
                             this,
                             [this](Field* field) {
                                 m_shown = field ? field->AsString() : QString();
                                 // Blocking keeps setCurrentIndex and setEditText from emitting
                                 // activated, which would write the shown value back.
                                 const QSignalBlocker blocker(this);
                                 // A value that is not in the list gives index -1, so no item is
                                 // selected while the edit text still shows the value.
                                 setCurrentIndex(findText(m_shown));
                                 setEditText(m_shown);
                             },
                             [this] { writeIfChanged(); })) {
    setEditable(true);
    setInsertPolicy(NoInsert);
    connect(this, &QComboBox::activated, this, &DBComboBox::writeIfChanged);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &DBComboBox::writeIfChanged);
}

void DBComboBox::setDataField(ClientDataSet* dataSet, const QString& fieldName) {
    m_link->setDataField(dataSet, fieldName);
}

void DBComboBox::writeIfChanged() {
    if (currentText() != m_shown)
        m_link->write(currentText());
}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), m_link(new FieldLink(this, [this](Field* field) {
          const QSignalBlocker blocker(this);
          // Without a field the box shows unchecked.
          setChecked(field && field->AsBoolean());
          setEnabled(m_link->canWrite());
      })) {
    // clicked comes only from the person, never from setChecked, so showing a value writes
    // nothing.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) { m_link->write(checked); });
}

void DBCheckBox::setDataField(ClientDataSet* dataSet, const QString& fieldName) {
    m_link->setDataField(dataSet, fieldName);
}

DBDateEdit::DBDateEdit(QWidget* parent)
    : DateBox(parent), m_link(new FieldLink(
                           this,
                           [this](Field* field) {
                               // A missing or null field gives an invalid date, which DateBox
                               // shows as an empty box.
                               m_shown = field && !field->IsNull() ? field->AsDateTime().date() : QDate();
                               const QSignalBlocker blocker(this);
                               setValue(m_shown);
                           },
                           [this] { writeIfChanged(); })) {
    connect(this, &QDateEdit::editingFinished, this, &DBDateEdit::writeIfChanged);
    // A day picked from the calendar is written at once, without waiting for editing to finish.
    connect(calendarWidget(), &QCalendarWidget::clicked, this, &DBDateEdit::writeIfChanged);
}

void DBDateEdit::setDataField(ClientDataSet* dataSet, const QString& fieldName) {
    m_link->setDataField(dataSet, fieldName);
}

void DBDateEdit::writeIfChanged() {
    const QDate typed = value();
    // An unchanged date, including empty to empty, is not written.
    if (typed == m_shown)
        return;
    const Field* field = m_link->field();
    // An emptied box stores a null value, a date-and-time field gets midnight of the day, and any
    // other field gets the date as text.
    if (!typed.isValid())
        m_link->write(QVariant());
    else if (field && field->DataType() == FieldType::DateTime)
        m_link->write(QDateTime(typed, QTime(0, 0)));
    else
        m_link->write(dateText(typed));
}

} // namespace Platform
