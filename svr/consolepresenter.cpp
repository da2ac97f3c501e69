/*
 * Answers message boxes and dialogs without a person: each message is printed to standard error, a
 * yes/no question gets "no" and any other box gets OK, and a dialog is rejected without being
 * shown. isHeadless decides from the Qt platform name.
 */
#include "svr/consolepresenter.h"

#include <QDialog>
#include <QGuiApplication>

#include <cstdio>

namespace Sedran {

int ConsolePresenter::showMessage(const Platform::MessageRequest& request) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(request.title), qPrintable(request.text));
    std::fflush(stderr);
    switch (request.buttons()) {
    case Platform::MbYesNo:
        return Platform::IdNo;
    default:
        return Platform::IdOk;
    }
}

int ConsolePresenter::execDialog(QDialog& /*dialog*/) {
    return QDialog::Rejected;
}

bool isHeadless() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace Sedran
