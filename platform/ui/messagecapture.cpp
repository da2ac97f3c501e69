/*
 * Records every box in shown and answers it without waiting: a question takes the next queued
 * answer or, with the queue empty, its negative answer and a count in unanswered, while other
 * boxes answer IdOk. Modal dialogs are shown non-modally, given to onDialog and rejected if still
 * open. The constructor installs this object as presenter and the destructor puts back the one it
 * replaced, so captures must be destroyed in reverse order of making.
 */
#include "platform/ui/messagecapture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>

namespace Platform {

MessageCapture::MessageCapture() : m_previous(setMessagePresenter(this)) {}

MessageCapture::~MessageCapture() {
    setMessagePresenter(m_previous);
}

QStringList MessageCapture::texts() const {
    QStringList result;
    for (const MessageRequest& request : shown)
        result << request.text;
    return result;
}

// takesFocus and onDialog are kept; only the records, the queue and the count are reset.
void MessageCapture::clear() {
    shown.clear();
    answers.clear();
    dialogs.clear();
    unanswered = 0;
}

int MessageCapture::showMessage(const MessageRequest& request) {
    shown << request;
    if (takesFocus)
        holdTheFocus();
    // buttons() masks with 0x0f, so an information box (flags 64) reads as MbOk and answers IdOk
    // without touching the queue.
    switch (request.buttons()) {
    case MbYesNo:
    case MbOkCancel:
        if (!answers.isEmpty())
            return answers.takeFirst();
        ++unanswered;
        return request.buttons() == MbYesNo ? IdNo : IdCancel;
    default:
        return IdOk;
    }
}

int MessageCapture::execDialog(QDialog& dialog) {
    dialogs << dialog.objectName();
    // Preset so that a dialog the handler only hides, neither accepting nor rejecting it, still
    // returns Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    // Lets the show take effect before the handler works on the dialog.
    QCoreApplication::processEvents();
    if (onDialog)
        onDialog(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

// Shows an empty top-level widget and polls events in 20 ms steps, for at most 2000 ms, until it
// holds the focus; it is destroyed on return.
void MessageCapture::holdTheFocus() {
    QWidget box;
    box.setFocusPolicy(Qt::StrongFocus);
    box.show();
    box.activateWindow();
    box.setFocus();
    QDeadlineTimer deadline(2000);
    while (QApplication::focusWidget() != &box && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace Platform
