#pragma once
// PickMode: how a window borrows a master list to choose a record. The asking window writes its
// PickCode into FormModeTag and opens the list (OpenPickList); a double-click or Enter in the list then
// looks the code up in the list's PickTable and writes the current row into the asking window.
//
//     OpenPickList(*Form1(), 11, u"供应商资料"_s, u"TForm3"_s, true);   // bill window, partner button
//
// A list's table, one entry per code it serves:
//     {11, {u"TForm9"_s, {{u"Edit2"_s, u"供应商名称"_s, PickFormat::Text, true},
//                         {u"Edit5"_s, u"F5"_s, PickFormat::Money}}}},
// An entry may instead (or as well) run code of its own on the asking window (goods appended to a
// promotion, a staff member to the rights editor) through `apply`.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

class TForm1;

enum class PickFormat { Text, Money }; // Money: the exact value as "0.00"

struct PickWrite {
    PickWrite(QString control, QString field, PickFormat format = PickFormat::Text, bool clearFirst = false)
        : control(std::move(control)), field(std::move(field)), format(format), clearFirst(clearFirst) {}
    QString control; // objectName of a line edit of the asking window
    QString field;   // field of the list's current row
    PickFormat format = PickFormat::Text;
    bool clearFirst = false;
};

struct PickAction {
    QString windowClass; // the asking window, found through the WindowRegistry ("TForm9")
    QList<PickWrite> writes;
    std::function<void(QWidget& asker, Platform::ClientDataSet& list)> apply; // after the writes
};

using PickTable = QHash<int, PickAction>;

enum class PickResult {
    NotAPick, // the code is none of the list's: the list edits the row instead
    Done,     // written: the list closes
    Refused   // the asking window or one of its controls is gone, or the list is empty: nothing written
};

// Writes the list's current row into the asking window of the code.
PickResult RunPick(const PickTable& table, int code, Platform::ClientDataSet& list);

// The asking window of the code, while it is open; null for a code the table does not serve.
QWidget* PickAsker(const PickTable& table, int code);

// After a pick the asking window is the active one again, with the row the person chose. The list calls
// it before it closes: a list that closed while active would leave the frame to activate whichever
// window it takes next (and run that window's activation) before the asking window came back.
void ReturnToAsker(QWidget* asker);

// A list closing while it is the active window, with or without a pick, leaves the asking window of the
// code active, as after a pick: otherwise the frame would bring forward whichever window it takes next
// and leave the asking one behind it. A list closing in the background changes nothing.
void ReturnToAskerOnClose(const PickTable& table, int code, QWidget& list);

// Writes the code into FormModeTag and raises the open list of that caption or creates one; with
// alwaysNew a new list is created whatever is open. Null when the list class is not registered.
QWidget* OpenPickList(TForm1& frame, int code, const QString& caption, const QString& windowClass,
                      bool alwaysNew = false);

} // namespace Kavrel
