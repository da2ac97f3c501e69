#pragma once
// A stand-in for the message boxes and modal dialogs in tests: it records every box (title, text, flags)
// and answers from a queue, so that no test ever waits on a dialog. Installed for its lifetime.
//
//     MessageCapture capture;
//     capture.answers << IdNo;            // the next question is answered no
//     window.SpeedButton10Click();
//     QCOMPARE(capture.shown.size(), 1);
//     QCOMPARE(capture.last().text, "确实要删除此记录吗?");
//
// Boxes with only an OK button answer IdOk and leave the queue alone; a box with a choice takes the next
// answer, or, with the queue empty, counts as unanswered and gets its negative answer (IdNo, IdCancel).

#include "platform/ui/messagebox.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace Platform {

class MessageCapture : public MessagePresenter {
public:
    MessageCapture();
    ~MessageCapture() override;
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QList<MessageRequest> shown; // every box, in order
    QList<int> answers;          // answers for the next boxes that offer a choice
    int unanswered = 0;          // boxes with a choice that found the queue empty
    // Each box takes the focus while it is shown, as a real one does: the window's controls see the focus
    // leave for another window and come back.
    bool takesFocus = false;

    // Called with each modal dialog, shown but not modal. It may fill the dialog in and accept or
    // reject it; a dialog still open afterwards is rejected. Without a handler every dialog is rejected.
    std::function<void(QDialog&)> onDialog;
    QStringList dialogs; // objectName of each dialog run, in order

    const MessageRequest& last() const { return shown.constLast(); }
    QStringList texts() const;
    void clear();

    int showMessage(const MessageRequest& request) override;
    int execDialog(QDialog& dialog) override;

private:
    void holdTheFocus();
    MessagePresenter* m_previous;
};

} // namespace Platform
