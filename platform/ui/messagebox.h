#pragma once
// Every message box and modal dialog of the programs goes through here, so that a test can read what
// would be shown and answer it (see MessageCapture). The flags and answers keep the values the windows
// are written against: 64 information, 48 warning, 36 yes/no question, answer yes = 6.

#include <QString>

#include <exception>

class QDialog;
class QWidget;

namespace Platform {

// Flags of a message box: one button set plus one icon.
enum MessageFlag : int {
    MbOk = 0,
    MbOkCancel = 1,
    MbYesNo = 4,
    MbIconError = 16,
    MbIconQuestion = 32,
    MbIconWarning = 48,
    MbIconInformation = 64,
};
constexpr int MbButtonMask = 0x0f;
constexpr int MbIconMask = 0xf0;

// What a box answers.
enum MessageAnswer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

// The usual title of the windows' boxes.
inline const QString kInfoTitle = QStringLiteral("提示信息");

enum class MessageKind {
    Box,   // a box with the caller's title and flags
    Plain, // the plain box: the application's title, an OK button, no icon
    Error, // the error box of an error that no handler caught
};

struct MessageRequest {
    MessageKind kind = MessageKind::Box;
    QString title;
    QString text;
    int flags = MbOk;
    QWidget* parent = nullptr;
    // Keys that reach the box in its first moments were on their way before it stood (typed ahead by a
    // scanner or card reader, or by a cashier not looking) and answer nothing.
    bool typedAheadIgnored = false;

    int icon() const { return flags & MbIconMask; }
    int buttons() const { return flags & MbButtonMask; }
};

// Shows boxes and runs modal dialogs. The default one uses QMessageBox and QDialog::exec.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual int showMessage(const MessageRequest& request) = 0; // returns an IdXxx answer
    virtual int execDialog(QDialog& dialog) = 0;                // returns QDialog::DialogCode
};

// Installs a presenter (nullptr: the real boxes again); returns the one it replaces.
MessagePresenter* setMessagePresenter(MessagePresenter* presenter);

// A box as the windows call it: messageBox("确实要删除此记录吗?", "提示信息", 36) == IdYes.
// The parent defaults to the active window.
int messageBox(const QString& text, const QString& title, int flags, QWidget* parent = nullptr);
void informationBox(const QString& text, const QString& title = kInfoTitle, QWidget* parent = nullptr);
void warningBox(const QString& text, const QString& title = kInfoTitle, QWidget* parent = nullptr);
// A yes/no question (36); true when answered yes.
bool questionBox(const QString& text, const QString& title = kInfoTitle, QWidget* parent = nullptr);
// A yes/no question about what a scanner or card reader has just entered, answered only by a key pressed
// while it stands: the keys that came right behind the entry (the reader's Enter, the next scan) reach it
// as it appears, and answered it unread with its default.
bool questionAfterEntry(const QString& text, const QString& title = kInfoTitle, QWidget* parent = nullptr);
// How long a box asked that way takes no key: shorter than anyone reads and answers it, longer than the
// keys typed ahead take to arrive.
inline constexpr int kTypedAheadMs = 500;
// The plain box: the program's title and only an OK button.
void plainBox(const QString& text, QWidget* parent = nullptr);
// The error box for an error that no handler caught: the program's title, the error icon, the text.
void errorBox(const QString& text, QWidget* parent = nullptr);
// The error box once the event loop is back, for an error caught where no box may come at once: in a
// destructor, or in a handler that the toolkit calls while it changes its own state (an MDI child's
// activation). Words that wait to be said already are not said twice.
void errorBoxLater(const QString& text);
// What the error box says for a caught error: a DataError's message, a std::exception's text, nothing for
// any other.
QString errorBoxText(const std::exception_ptr& error);

// The title of the plain box and the error box: the program's name as its people know it
// ("Venkor进销存管理系统"), by default the application's display name.
void setProgramTitle(const QString& title);
QString programTitle();

// How wide a box must be to show the whole title in its title bar.
int LeastWidthForTitle(const QString& title);

// Runs a window's own modal dialog (QDialog::exec through the presenter); returns QDialog::DialogCode.
// The dialog has its caption where no window manager draws one (ShowOwnCaption, owncaption.h) and its
// size before it is shown (SizeBeforeShown, placement.h).
// After it, as after every box, the focus is back in the control that had it (or, when that is gone,
// the nearest of its parents that takes the focus) and in the MDI child that held it.
int execDialog(QDialog& dialog);

} // namespace Platform
