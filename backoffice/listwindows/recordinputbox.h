#pragma once
// RecordInputBox: the modal dialog in which a master record is added or edited. Whoever opens it gives it
// a BoxTarget: the owning window, the dataset whose current row it adds to or edits (a list window's
// ClientDataSet1) and the mode (add, edit, add from a copy of the current row). A box is configuration
// plus, where needed, its own value conversions:
//
//     Setup({u"供应商资料输入框"_s,
//            {{u"编号"_s, u"供应商编号"_s}, {u"名称"_s, u"供应商名称"_s}, ...},           // Enter chain
//            order
//            {{u"供应商名称"_s, std::make_shared<ProcedureDuplicateCheck>(u"gyedit"_s),
//              u"供应商名称已存在，请重输!"_s}},
//            {{u"供应商编号"_s, u"供应商编号不能为空!"_s}, {u"供应商名称"_s, u"供应商名称不能为空!"_s}}});
//
// The box opens in the middle of the screen, fixed in size unless resizable.
// Keys: F6 saves (as 确定[F6] while it is enabled), Esc cancels, Enter moves along the chain and from
// the last input to 确定[F6]. A change of the pinyin source input refills the pinyin input, with as many
// letters as its column holds.
// Save: number inputs (empty -> "0") must hold numbers (whole ones for an integer column); in edit mode a
// kept value stays; the duplicate checks (in edit mode only for a value that changed beyond blanks around
// it); the required inputs; then Store: the row is written, posted and, with sendAtOnce, the list's whole
// change log is sent. After a save in add mode the inputs start again for the next record (Reset); a
// copy-add keeps them. Messages are titled "提示信息!".
//
// 上一记录 / 下一记录 first store what was typed into the record shown, through the same checks and Store as
// a save; a refused store keeps the box on that record with its inputs as typed.
//
// What a box adds beyond its configuration: Store (a save of its own after the checks), Modified (edits
// beyond the inputs), StoredValue and ShownText (value conversions), KeyDown (keys of its own, after the
// box's), the areas below and beside the inputs for widgets of its own, and the navigated signal after
// 上一记录 / 下一记录.

#include "backoffice/masterdata/core/recordrules.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class QKeyEvent;
class QPushButton;
class QVBoxLayout;

namespace Platform {
class ClientDataSet;
class Field;
} // namespace Platform

namespace Kavrel {

// What a box works on, from whoever opens it.
struct BoxTarget {
    QWidget* owner = nullptr;
    Platform::ClientDataSet* rows = nullptr; // the current row is the one edited or copied
    BoxMode mode = BoxMode::Add;
};

enum class InputKind { Text, Number, Choice, Date };
enum class AfterEditSave { Close, DisableSave };

struct BoxInput {
    BoxInput(QString label, QString field, InputKind kind = InputKind::Text, QStringList items = {},
             QString initial = {}, bool keepAfterAdd = false, bool inEnterChain = true)
        : label(std::move(label)), field(std::move(field)), kind(kind), items(std::move(items)),
          initial(std::move(initial)), keepAfterAdd(keepAfterAdd), inEnterChain(inEnterChain) {}
    QString label;
    QString field;
    InputKind kind = InputKind::Text;
    QStringList items;                     // Choice: the list (editable)
    QString initial;                       // text when the box opens to add and after a reset
    bool keepAfterAdd = false;             // keeps its value for the next record after a save in add mode
    bool inEnterChain = true;              // the date picker is not
    QString enterGoesTo;                   // the field Enter moves to instead of the next one
    QString note;                          // a label beside the input: a unit or a hint
    QString name;                          // the control's objectName; "" : EditN by its place
    bool hidden = false;                   // loaded and written but never shown (nor in the Enter chain)
    bool emptyAfterAdd = false;            // after a save in add mode it empties instead of taking initial
    bool emptyIsNothing = false;           // Number: left empty it stores nothing, and nothing shows empty
    bool wholeNumber = false;              // Number: an integer column, a fraction is refused
    std::function<QStringList()> dropDown; // Choice: the items, fetched each time the list drops down
};

struct RecordBoxConfig {
    QString caption;
    QList<BoxInput> inputs; // in Enter-chain order
    QList<DuplicateRule> duplicates;
    QList<RequiredRule> required;
    QList<KeptRule> kept;
    QString pinyinFrom;                               // field whose input fills ...
    QString pinyinTo;                                 // ... this field's input with its pinyin code
    QString shopNameField = QStringLiteral("本店名"); // takes StatusNotePanel at each save; "" none
    bool sendAtOnce = true;
    AfterEditSave afterEditSave = AfterEditSave::Close;
    bool f6SavesWhileDisabled = false; // F6 saves even after a save has disabled 确定[F6]
    bool resizable = false;            // the box keeps no fixed size
    int columns = 2;                   // the inputs fill this many columns, top to bottom
};

class RecordInputBox : public QDialog {
    Q_OBJECT
public:
    QPushButton* Button1; // 确定[F6]
    QPushButton* Button2; // 取消
    QPushButton* Button3; // 上一记录
    QPushButton* Button4; // 下一记录

    const RecordBoxConfig& Config() const { return m_config; }
    BoxMode Mode() const;
    Platform::ClientDataSet& List() const;
    // The input of a field (a QLineEdit, QComboBox or DateBox), or null.
    QWidget* Input(const QString& field) const;
    QString InputText(const QString& field) const;
    // What the input stores: a text or a choice without blanks at either end (a name or code with a
    // blank, full-width ones included, would not be found by the lookups, which trim it), others as shown.
    QString EnteredText(const QString& field) const;
    void SetInputText(const QString& field, const QString& text);

signals:
    // 上一记录 or 下一记录 moved the list's current row and the inputs show it.
    void navigated();

public slots:
    // 确定[F6]: the checks, then Store; false when a check stopped it or the server refused the row.
    bool Save();
    void Button2Click();
    void Button3Click();
    void Button4Click();

protected:
    explicit RecordInputBox(const BoxTarget& target);
    // Builds the inputs and loads them for the mode.
    void Setup(RecordBoxConfig config);
    // Writes the checked inputs: by default into the list's row, posted and, with sendAtOnce, sent. False
    // when the server refused it.
    virtual bool Store();
    // Whether anything was typed since the inputs were loaded or last stored. A box with edits of its own
    // beyond the inputs (the goods box's unit rows) adds them.
    virtual bool Modified() const;
    // After a save in add mode: every input not kept takes its initial text again (or empties).
    void Reset();
    // The buttons' objectNames, for a box whose form names them otherwise than Button1 to Button4.
    void NameButtons(const QString& save, const QString& cancel, const QString& prior, const QString& next);
    // Keys the box takes before its inputs; true takes the key. A box with keys of its own overrides it
    // and hands on the others.
    virtual bool KeyDown(QKeyEvent& key);
    // Areas for a box's own widgets: below the inputs and buttons, and right of all of them.
    QVBoxLayout* AreaBelow() const { return m_below; }
    QVBoxLayout* AreaBeside() const { return m_beside; }

    // The value written into the field for the input's text (numbers and dates converted).
    virtual QVariant StoredValue(const BoxInput& input, const QString& text) const;
    // The text an input shows for the stored value.
    virtual QString ShownText(const BoxInput& input, const Platform::Field& field) const;

    void showEvent(QShowEvent* event) override;

private:
    struct Entry {
        BoxInput input;
        QWidget* widget;
    };
    const Entry* EntryOf(const QString& field) const;
    QString FilledPinyinCode(const QString& text) const;
    void Load();
    void UpdateNavigation();
    bool Check();
    bool Post();
    QStringList Texts() const;
    void WriteRow();
    void FocusFirst();
    void Navigate(void (Platform::ClientDataSet::*move)());

    Platform::ClientDataSet* m_rows;
    BoxMode m_mode;
    RecordBoxConfig m_config;
    QList<Entry> m_entries;
    QStringList m_stored; // the inputs' texts as loaded or last stored
    QVBoxLayout* m_below = nullptr;
    QVBoxLayout* m_beside = nullptr;
};

} // namespace Kavrel
