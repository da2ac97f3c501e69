#pragma once
// The main window on a live server for the inquiry windows: shown, so that its children activate, and
// working in a folder of its own, where the bill window keeps its settings file.

#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"

#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>

struct InquiryFixture : MasterFixture {
    QTemporaryDir workDir;
    QString startDir;

    bool open(const QString& name) {
        startDir = QDir::currentPath();
        QDir::setCurrent(workDir.path());
        if (!start(name))
            return false;
        form->SetCurrentOperator(QStringLiteral("管理员"));
        form->resize(1280, 720);
        form->show();
        return QTest::qWaitForWindowActive(form.get());
    }
    void close() {
        stop();
        QDir::setCurrent(startDir);
    }
    // Closes every child window, a bill window with lines too (its question answered yes).
    void closeChildren() {
        Platform::MessageCapture capture;
        capture.answers = QList<int>(4, Platform::IdYes);
        form->MdiArea->closeAllSubWindows();
        QTRY_VERIFY(form->ChildWindows().isEmpty());
    }
};
