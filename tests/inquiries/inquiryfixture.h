#pragma once
// The main window on a live server for the inquiry windows: shown, so that its children activate, and
// working in a folder of its own, where the bill window keeps its settings file.

#include "backoffice/inquiries/inquirywindow.h"
#include "backoffice/listwindows/masterlistwindow.h"
#include "backoffice/masterdata/partners/linchu.h"
#include "backoffice/masterdata/partners/yuangong.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>

struct InquiryFixture : MasterFixture {
    // The partner lists, as the program registers them.
    const Kavrel::WindowRegistration<Kavrel::TForm3> supplierList;
    const Kavrel::WindowRegistration<Kavrel::TForm5> customerList;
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
    // Picks the customer (or supplier) of that name from the list that the inquiry's partner menu opens;
    // the PickCode written before the list opened, or 0 when the list or the name was not found.
    int pickPartner(Kavrel::InquiryWindow& inquiry, bool customer, const QString& name) {
        customer ? inquiry.N1Click() : inquiry.N2Click();
        const int code = form->FormModeTag;
        auto* list = qobject_cast<Kavrel::MasterListWindow*>(
            form->FindChildByCaption(customer ? QStringLiteral("客户资料") : QStringLiteral("供应商资料")));
        if (!list || !list->ClientDataSet1->Locate(
                         customer ? QStringLiteral("姓名") : QStringLiteral("供应商名称"), name))
            return 0;
        list->DBGrid1DblClick();
        return code;
    }
    // Hides the field in the column settings of the title and runs 字段设置, confirmed in its dialog (the
    // setting shown again afterwards): the code written before the dialog, or 0 when no dialog ran.
    int hideThroughColumnSettings(Kavrel::InquiryWindow& inquiry, const QString& title,
                                  const QString& field) {
        const QString shown = QStringLiteral("update xianshi set 显示 = ? where 表名 = ? and 字段名 = ?");
        sql(shown, {false, title, field});
        Platform::MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            if (auto* confirm = dialog.findChild<QAbstractButton*>(QStringLiteral("SpeedButton6")))
                confirm->click();
        };
        inquiry.SpeedButton2Click();
        sql(shown, {true, title, field});
        return capture.dialogs == QStringList{QStringLiteral("Form48")} ? form->FormModeTag : 0;
    }
    // Closes every child window, a bill window with lines too (its question answered yes).
    void closeChildren() {
        Platform::MessageCapture capture;
        capture.answers = QList<int>(4, Platform::IdYes);
        form->MdiArea->closeAllSubWindows();
        QTRY_VERIFY(form->ChildWindows().isEmpty());
    }
};
