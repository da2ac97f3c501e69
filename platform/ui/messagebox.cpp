#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QLoggingCategory>
#include <QMessageBox>

namespace Platform {

namespace {

// What the programs put in front of a person, one line each, for whoever cannot see the screen (a
// headless run, a support call): off unless QT_LOGGING_RULES="kv.ui.shown.info=true".
Q_LOGGING_CATEGORY(lcShown, "kv.ui.shown", QtWarningMsg)

QMessageBox::Icon qtIcon(int icon) {
    switch (icon) {
    case MbIconError:
        return QMessageBox::Critical;
    case MbIconQuestion:
        return QMessageBox::Question;
    case MbIconWarning:
        return QMessageBox::Warning;
    case MbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

class WidgetPresenter : public MessagePresenter {
public:
    int showMessage(const MessageRequest& request) override {
        qCInfo(lcShown, "box \"%s\": %s", qUtf8Printable(request.title), qUtf8Printable(request.text));
        QMessageBox box(qtIcon(request.icon()), request.title, request.text, QMessageBox::NoButton,
                        request.parent);
        switch (request.buttons()) {
        case MbYesNo:
            box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            box.setDefaultButton(box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole));
            box.exec();
            return box.buttonRole(box.clickedButton()) == QMessageBox::YesRole ? IdYes : IdNo;
        case MbOkCancel:
            box.setDefaultButton(box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole));
            box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
            box.exec();
            return box.buttonRole(box.clickedButton()) == QMessageBox::AcceptRole ? IdOk : IdCancel;
        default:
            box.setDefaultButton(box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole));
            box.exec();
            return IdOk;
        }
    }
    int execDialog(QDialog& dialog) override {
        qCInfo(lcShown, "dialog %s \"%s\"", qUtf8Printable(dialog.objectName()),
               qUtf8Printable(dialog.windowTitle()));
        return dialog.exec();
    }
};

WidgetPresenter g_widgetPresenter;
MessagePresenter* g_presenter = &g_widgetPresenter;

QWidget* parentOrActive(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

int show(MessageKind kind, const QString& title, const QString& text, int flags, QWidget* parent) {
    return g_presenter->showMessage(MessageRequest{kind, title, text, flags, parentOrActive(parent)});
}

} // namespace

MessagePresenter* setMessagePresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = g_presenter == &g_widgetPresenter ? nullptr : g_presenter;
    g_presenter = presenter ? presenter : &g_widgetPresenter;
    return previous;
}

int messageBox(const QString& text, const QString& title, int flags, QWidget* parent) {
    return show(MessageKind::Box, title, text, flags, parent);
}

void informationBox(const QString& text, const QString& title, QWidget* parent) {
    show(MessageKind::Box, title, text, MbIconInformation, parent);
}

void warningBox(const QString& text, const QString& title, QWidget* parent) {
    show(MessageKind::Box, title, text, MbIconWarning, parent);
}

bool questionBox(const QString& text, const QString& title, QWidget* parent) {
    return show(MessageKind::Box, title, text, MbIconQuestion | MbYesNo, parent) == IdYes;
}

void plainBox(const QString& text, QWidget* parent) {
    show(MessageKind::Plain, QGuiApplication::applicationDisplayName(), text, MbOk, parent);
}

void errorBox(const QString& text, QWidget* parent) {
    show(MessageKind::Error, QGuiApplication::applicationDisplayName(), text, MbIconError, parent);
}

int execDialog(QDialog& dialog) {
    return g_presenter->execDialog(dialog);
}

} // namespace Platform
