/*
 * Implements the modal add and edit box for a master record, together with the input widgets it
 * builds. Setup turns each configured input into a widget (an editable drop-down, a date box, a
 * number edit or a line edit), places the widgets column by column in a grid and keeps each
 * input-widget pair in m_entries. It then either fills in the initial texts (add) or loads the
 * current row. Every read and write of an input goes through its field name: InputText and
 * SetInputText find the entry and switch on the widget's type. A save runs MayStore, Check and
 * then Store (WriteRow plus an optional send), and records the inputs' texts in m_stored so that
 * Modified can spot later typing; 上一记录 and 下一记录 post a modified record before they move the list's
 * row.
 */
#include "backoffice/listwindows/recordinputbox.h"

#include "backoffice/listwindows/sendchanges.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/pinyin.h"
#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/dataset/numbertext.h"
#include "platform/dataset/viewonly.h"
#include "platform/remote/declaredwidth.h"
#include "platform/ui/datebox.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/placement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <optional>

namespace Kavrel {

using namespace Platform;

namespace {

const QString kTitle = QStringLiteral("提示信息!");

// A list that asks for its items each time it drops down.
class DropDownComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // When set, the list is refilled from this function each time it drops down; when empty, the
    // fixed items stay.
    std::function<QStringList()> items;

    void showPopup() override {
        if (items) {
            // Clearing the items also clears the edit text, so the typed text is kept first and
            // put back after the new items go in.
            const QString typed = currentText();
            clear();
            addItems(items());
            setEditText(typed);
        }
        QComboBox::showPopup();
    }
};

// A number box takes the digits and the point, the full-width ones of a Chinese input method too (the
// number reader takes them as plain ones); a key it drops (a paste with Ctrl+V too) is said, so that a
// price typed as "-5" or "5a" does not go in as 5 without a word. A stored value the box is given is not
// the clerk's typing, and the save's checks judge it.
class NumberEdit : public QLineEdit {
public:
    NumberEdit(const QString& label, QWidget* parent) : QLineEdit(parent) {
        // The validator rejects any text containing another character, so a minus sign or a letter
        // never enters; the pattern still allows several points, and the save's number check
        // judges those.
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.０-９．]*")), this));
        connect(this, &QLineEdit::inputRejected, this, [this, label] {
            // m_typed is set only while a key is being handled, so a rejection raised outside any
            // key shows no message.
            if (m_typed)
                informationBox(NumberKeyRefusal(label, *m_typed), kTitle, this);
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The rollback restores the earlier value when the handler returns, so the typed text
        // never outlives its key.
        const QScopedValueRollback<std::optional<QString>> typed(m_typed, event->text());
        QLineEdit::keyPressEvent(event);
    }

private:
    std::optional<QString> m_typed; // the text of the key being handled, none outside a key
};

QWidget* makeInput(const BoxInput& input, QWidget* parent) {
    switch (input.kind) {
    case InputKind::Choice: {
        auto* box = new DropDownComboBox(parent);
        box->setEditable(true);
        box->setMaxVisibleItems(20);
        box->addItems(input.items);
        // The fixed items show first; a dropDown function, if there is one, replaces them each
        // time the list opens.
        box->items = input.dropDown;
        return box;
    }
    case InputKind::Date:
        return new DateBox(parent);
    case InputKind::Number:
        return new NumberEdit(input.label, parent);
    case InputKind::Text:
        break;
    }
    return new QLineEdit(parent);
}

} // namespace

RecordInputBox::RecordInputBox(const BoxTarget& target)
    : QDialog(target.owner), m_rows(target.rows), m_mode(target.mode) {
    setModal(true);
    setAutoFillBackground(true);
    QPalette sky = palette();
    sky.setColor(QPalette::Window, QColor(166, 202, 240));
    setPalette(sky);
    Button1 = new QPushButton(QStringLiteral("确定[F6]"), this);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button3 = new QPushButton(QStringLiteral("上一记录"), this);
    Button4 = new QPushButton(QStringLiteral("下一记录"), this);
    NameButtons(QStringLiteral("Button1"), QStringLiteral("Button2"), QStringLiteral("Button3"),
                QStringLiteral("Button4"));
    // With no button as the dialog's default, QDialog does not turn Enter into a click, and Enter
    // stays with KeyDown's chain.
    for (QPushButton* button : {Button1, Button2, Button3, Button4})
        button->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &RecordInputBox::Save);
    connect(Button2, &QPushButton::clicked, this, &RecordInputBox::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &RecordInputBox::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &RecordInputBox::Button4Click);
    new KeyPreview(this, [this](QKeyEvent& key) { return KeyDown(key); });
}

void RecordInputBox::Setup(RecordBoxConfig config) {
    m_config = std::move(config);
    setWindowTitle(m_config.caption);
    // The inputs' grid sits above the area below, and both sit left of the area beside; the two
    // extra areas start empty for subclasses.
    auto* outer = new QHBoxLayout(this);
    auto* main = new QVBoxLayout;
    auto* grid = new QGridLayout;
    m_below = new QVBoxLayout;
    m_beside = new QVBoxLayout;
    main->addLayout(grid);
    main->addLayout(m_below);
    outer->addLayout(main);
    outer->addLayout(m_beside);
    // Hidden inputs keep their places, so the shown ones stand where they would with them shown.
    const int columns = std::max(1, m_config.columns);
    // Inputs fill the columns top to bottom: with 5 inputs and 2 columns, rows is 3, so inputs 0
    // to 2 go in grid columns 0 and 1, and inputs 3 and 4 in columns 2 and 3; each input takes one
    // label column and one widget column.
    const int rows = int((m_config.inputs.size() + columns - 1) / columns);
    for (int i = 0; i < m_config.inputs.size(); ++i) {
        BoxInput& input = m_config.inputs[i];
        // A hidden input still gets a widget, so Load and WriteRow carry its value, but Enter
        // never stops on it.
        if (input.hidden)
            input.inEnterChain = false;
        QWidget* widget = named(makeInput(input, this),
                                input.name.isEmpty() ? QStringLiteral("Edit%1").arg(i + 1) : input.name);
        widget->setMinimumWidth(180);
        auto* label = new QLabel(input.label, this);
        label->setBuddy(widget);
        if (input.hidden) {
            widget->hide();
            label->hide();
        }
        const int row = i % rows, column = (i / rows) * 2;
        grid->addWidget(label, row, column, Qt::AlignRight);
        if (input.note.isEmpty()) {
            grid->addWidget(widget, row, column + 1);
        } else {
            auto* withNote = new QHBoxLayout;
            withNote->addWidget(widget, 1);
            withNote->addWidget(new QLabel(input.note, this));
            grid->addLayout(withNote, row, column + 1);
        }
        // The entry keeps a copy of the input as changed above, so later code sees inEnterChain
        // false for hidden inputs.
        m_entries.append({input, widget});
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {Button3, Button4, Button1, Button2})
        buttons->addWidget(button);
    // The button row goes below the last input row and spans every label and widget column.
    grid->addLayout(buttons, rows, 0, 1, columns * 2);
    // The pinyin link is made only when both fields have inputs and the source input is a line
    // edit; each change of the source text overwrites the target input.
    if (const Entry* from = EntryOf(m_config.pinyinFrom); from && EntryOf(m_config.pinyinTo)) {
        if (auto* edit = qobject_cast<QLineEdit*>(from->widget))
            connect(edit, &QLineEdit::textChanged, this,
                    [this](const QString& text) { SetInputText(m_config.pinyinTo, FilledPinyinCode(text)); });
    }
    // Add mode shows the initial texts and offers no navigation; the other modes load the current
    // row, and only edit mode may move between rows, so a copy-add stays on its source row.
    if (Mode() == BoxMode::Add) {
        for (const Entry& entry : m_entries)
            SetInputText(entry.input.field, entry.input.initial);
        Button3->setEnabled(false);
        Button4->setEnabled(false);
    } else {
        Load();
        Button3->setEnabled(Mode() == BoxMode::Edit);
        Button4->setEnabled(Mode() == BoxMode::Edit);
    }
    // When IsViewOnly holds for the list, 确定[F6] starts disabled.
    Button1->setEnabled(!IsViewOnly(m_rows));
    if (!m_config.resizable)
        setFixedSize(sizeHint());
}

void RecordInputBox::NameButtons(const QString& save, const QString& cancel, const QString& prior,
                                 const QString& next) {
    Button1->setObjectName(save);
    Button2->setObjectName(cancel);
    Button3->setObjectName(prior);
    Button4->setObjectName(next);
}

BoxMode RecordInputBox::Mode() const {
    return m_mode;
}

ClientDataSet& RecordInputBox::List() const {
    return *m_rows;
}

// This is a linear search by field name: when two inputs share a field the first wins, and an
// unknown field gives null, which Input passes on.
const RecordInputBox::Entry* RecordInputBox::EntryOf(const QString& field) const {
    for (const Entry& entry : m_entries)
        if (entry.input.field == field)
            return &entry;
    return nullptr;
}

QWidget* RecordInputBox::Input(const QString& field) const {
    const Entry* entry = EntryOf(field);
    return entry ? entry->widget : nullptr;
}

// Any other widget, or an unknown field, reads as empty text.
QString RecordInputBox::InputText(const QString& field) const {
    QWidget* widget = Input(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return box->currentText();
    if (auto* date = qobject_cast<DateBox*>(widget))
        return Platform::dateText(date->value());
    return QString();
}

// For an unknown field, or a widget of none of the three kinds, nothing happens; a date text that
// does not parse hands the box an invalid date.
void RecordInputBox::SetInputText(const QString& field, const QString& text) {
    QWidget* widget = Input(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* box = qobject_cast<QComboBox*>(widget))
        box->setEditText(text);
    else if (auto* date = qobject_cast<DateBox*>(widget))
        date->setValue(Platform::parseDateTimeText(text).date());
}

QString RecordInputBox::EnteredText(const QString& field) const {
    const Entry* entry = EntryOf(field);
    // Only text and choice inputs are trimmed; number and date texts, and the text of an unknown
    // field, pass as they are shown.
    const bool typed =
        entry && (entry->input.kind == InputKind::Text || entry->input.kind == InputKind::Choice);
    return typed ? TrimBlanks(InputText(field)) : InputText(field);
}

// A code made up from a long name is cut to what its column holds; one typed over it is refused at the save.
QString RecordInputBox::FilledPinyinCode(const QString& text) const {
    const Field* code = List().FindField(m_config.pinyinTo);
    // A pinyin field missing from the list passes a width of 0.
    return CutToWidth(PinyinCode(text), code ? code->StoredWidth() : 0);
}

QVariant RecordInputBox::StoredValue(const BoxInput& input, const QString& text) const {
    switch (input.kind) {
    case InputKind::Number:
        // With emptyIsNothing a blank box stores null; otherwise Check has already rewritten an
        // empty box to "0" before this reads it.
        if (input.emptyIsNothing && text.trimmed().isEmpty())
            return QVariant();
        return ReadNumberText(text).value;
    case InputKind::Date: {
        // A repayment date is a day: no time of day travels with it. An empty box stores none.
        const QDate date = Platform::parseDateTimeText(text).date();
        return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
    }
    case InputKind::Text:
    case InputKind::Choice:
        break;
    }
    return text;
}

QString RecordInputBox::ShownText(const BoxInput& input, const Field& field) const {
    if (input.kind == InputKind::Date)
        return field.IsNull() ? QString() : Platform::dateText(field.AsDateTime().date());
    if (input.kind == InputKind::Number) {
        if (field.IsNull())
            return input.emptyIsNothing ? QString() : QStringLiteral("0");
        return QString::number(field.AsFloat(), 'g', 15);
    }
    return field.AsString();
}

void RecordInputBox::Load() {
    const ClientDataSet& list = List();
    for (const Entry& entry : m_entries) {
        // An input whose field the list lacks keeps the text it had.
        if (const Field* field = list.FindField(entry.input.field))
            SetInputText(entry.input.field, ShownText(entry.input, *field));
    }
    // The loaded texts become the baseline that Modified compares against.
    m_stored = Texts();
}

QStringList RecordInputBox::Texts() const {
    QStringList texts;
    for (const Entry& entry : m_entries)
        texts << InputText(entry.input.field);
    return texts;
}

bool RecordInputBox::Modified() const {
    // Texts are compared in m_entries order, so a change that is undone back to the loaded text
    // counts as unmodified.
    return Texts() != m_stored;
}

void RecordInputBox::Reset() {
    for (const Entry& entry : m_entries) {
        if (!entry.input.keepAfterAdd)
            SetInputText(entry.input.field, entry.input.emptyAfterAdd ? QString() : entry.input.initial);
    }
}

void RecordInputBox::UpdateNavigation() {
    // Eof and Bof are read after the move, so on the last row 下一记录 turns off, and on the first row
    // 上一记录 does.
    Button4->setEnabled(!List().Eof());
    Button3->setEnabled(!List().Bof());
}

// The box stands in the middle of the screen, not of its list.
void RecordInputBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring runs after the base show, once the box has its size.
    CentreOnScreen(*this);
    FocusFirst();
}

void RecordInputBox::FocusFirst() {
    if (!m_entries.isEmpty())
        m_entries.first().widget->setFocus();
}

// The record's rules: the configured checks, and every number input holds a number.
bool RecordInputBox::Check() {
    // The numbers list starts empty and gains one rule for each Number input below.
    RecordRules rules{{}, m_config.duplicates, m_config.required, m_config.kept};
    RecordTexts texts;
    for (const Entry& entry : m_entries) {
        texts.insert(entry.input.field, EnteredText(entry.input.field));
        if (entry.input.kind == InputKind::Number)
            rules.numbers.append(
                {entry.input.field, entry.input.label, entry.input.emptyIsNothing, entry.input.wholeNumber});
    }
    const std::optional<CheckStop> stop =
        CheckRecord(rules, texts, {List().RemoteServer(), &List(), Mode() == BoxMode::Edit});
    for (const NumberRule& number : rules.numbers) {
        // CheckRecord may rewrite number texts in the map; each one that changed is copied back
        // into its input, even when a later check stops the save.
        if (InputText(number.field) != texts.value(number.field))
            SetInputText(number.field, texts.value(number.field)); // an empty box reads "0"
    }
    if (!stop)
        return true;
    informationBox(stop->message, kTitle);
    Input(stop->field)->setFocus();
    return false;
}

void RecordInputBox::WriteRow() {
    ClientDataSet& list = List();
    // Edit changes the current row; add and copy-add both append a new one.
    if (Mode() == BoxMode::Edit)
        list.Edit();
    else
        list.Append();
    try {
        for (const Entry& entry : m_entries)
            list.FieldByName(entry.input.field)
                ->SetValue(StoredValue(entry.input, EnteredText(entry.input.field)));
        // The shop name is written only when the field is configured and Form1() gives a window.
        if (!m_config.shopNameField.isEmpty() && Form1())
            list.FieldByName(m_config.shopNameField)->SetAsString(Form1()->StatusNotePanel());
        list.Post();
    } catch (...) {
        list.Cancel(); // nothing half-written stays behind in the list
        throw;
    }
}

bool RecordInputBox::Store() {
    WriteRow();
    // Without sendAtOnce the row stays posted only in the list, and Store reports success.
    return !m_config.sendAtOnce || SendWrittenRow(List());
}

bool RecordInputBox::Post() {
    // The steps short-circuit in order: MayStore, then Check, then Store. m_stored moves only when
    // all three succeed, so a refused save still counts as modified.
    if (!MayStore(List()) || !Check() || !Store())
        return false;
    m_stored = Texts();
    return true;
}

bool RecordInputBox::Save() {
    if (!Post())
        return false;
    // Add resets the inputs for the next record and copy-add keeps them, and both move focus back
    // to the first input; an edit either closes the box or, with DisableSave, greys out 确定[F6]
    // until navigation enables it again.
    if (Mode() != BoxMode::Edit) {
        if (Mode() == BoxMode::Add)
            Reset();
        FocusFirst();
    } else if (m_config.afterEditSave == AfterEditSave::Close) {
        accept();
    } else {
        Button1->setEnabled(false);
    }
    return true;
}

void RecordInputBox::Button2Click() {
    reject();
}

void RecordInputBox::Button3Click() {
    Navigate(&ClientDataSet::Prior);
}

void RecordInputBox::Button4Click() {
    Navigate(&ClientDataSet::Next);
}

void RecordInputBox::Navigate(void (ClientDataSet::*move)()) {
    // Unsaved typing must post first; if that fails, the list stays on this row.
    if (Modified() && !Post())
        return;
    // 确定[F6] comes back after a DisableSave save, since the next record has not been saved yet.
    Button1->setEnabled(!IsViewOnly(m_rows));
    (List().*move)();
    Load();
    UpdateNavigation();
    emit navigated();
}

bool RecordInputBox::KeyDown(QKeyEvent& key) {
    if (key.key() == Qt::Key_F6) {
        // F6 is always consumed, even when it does not save; f6SavesWhileDisabled lets it save
        // after DisableSave has greyed out the button.
        if (Button1->isEnabled() || m_config.f6SavesWhileDisabled)
            Save();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    QWidget* focus = focusWidget();
    // Enter on 确定[F6] saves only while the button is enabled, and is consumed either way.
    if (focus == Button1) {
        if (Button1->isEnabled())
            Save();
        return true;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        // An input matches when focus is on it or inside it, such as the line edit inside a combo
        // box.
        if (!entry.input.inEnterChain || !(focus == entry.widget || entry.widget->isAncestorOf(focus)))
            continue;
        // With no enterGoesTo, Enter moves to the next entry in the chain, or to 确定[F6] after the
        // last; in a chain of 编号, a hidden input and 名称, Enter on 编号 skips to 名称.
        QWidget* next = entry.input.enterGoesTo.isEmpty() ? Button1 : Input(entry.input.enterGoesTo);
        for (int j = i + 1; entry.input.enterGoesTo.isEmpty() && j < m_entries.size(); ++j) {
            if (m_entries[j].input.inEnterChain) {
                next = m_entries[j].widget;
                break;
            }
        }
        next->setFocus();
        return true;
    }
    // Keys not handled here, including Enter outside the chain, go on to the focused widget.
    return false;
}

} // namespace Kavrel
