#pragma once
// Data-aware edits: each shows one field of its dataset's current row and writes into it when the
// person edits (a line edit and a combo box when their text is finished, a check box when clicked, a
// date picker when its date is finished or picked from the calendar). What is typed and not finished yet
// is written when the dataset posts or checks its mode first (a 保存 that took no focus from the box).
//
//     auto* edit = new DBEdit(this);
//     edit->setDataField(ClientDataSet1, "名称");

#include "platform/ui/datebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace Platform {

class ClientDataSet;
class FieldLink;

class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void setDataField(ClientDataSet* dataSet, const QString& fieldName);

private:
    void writeIfModified();
    FieldLink* m_link;
    QString m_refused; // the text last refused, said already
};

class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr); // editable; the items are the window's
    void setDataField(ClientDataSet* dataSet, const QString& fieldName);

private:
    void writeIfChanged();
    FieldLink* m_link;
    QString m_shown;
};

class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& text = QString(), QWidget* parent = nullptr);
    void setDataField(ClientDataSet* dataSet, const QString& fieldName);

private:
    FieldLink* m_link;
};

// Shows and writes the date only ("yyyy-MM-dd"): a date-and-time field gets the date at midnight, a text
// field the date as text. A field without a date shows an empty box, and a box emptied stores none.
class DBDateEdit : public DateBox {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    void setDataField(ClientDataSet* dataSet, const QString& fieldName);

private:
    void writeIfChanged();
    FieldLink* m_link;
    QDate m_shown; // the field's date; invalid when it has none
};

} // namespace Platform
