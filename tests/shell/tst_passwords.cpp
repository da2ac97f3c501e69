// TForm17, the rights editor's password reset, against a live server: the name shown and never the stored
// password, the new one stored hashed, the keys, cancel.

#include "backoffice/shell/mimaxiugai.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/security/passwordhash.h"
#include "platform/ui/application.h"
#include "platform/ui/fonts.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/shell/shellserver.h"

#include <QTest>

using namespace Kavrel;
using namespace Platform;

// One server, connection and operator dataset serve every test. Stored passwords carry over
// between tests, so tests that depend on a known old password set it again with setStoredPass
// first.
class TestResetPassword : public QObject {
    Q_OBJECT
    std::unique_ptr<ShellTest::ShellServer> server;
    std::unique_ptr<TSocketConnection> connection;
    std::unique_ptr<ClientDataSet> operators;

    // The rights editor's operator dataset, on the row of the given operator.
    void selectOperator(const QString& name) {
        // A fresh dataset is opened on each call, so the dialog sees the server's current rows
        // rather than rows an earlier test read.
        operators = std::make_unique<ClientDataSet>();
        operators->SetRemoteServer(connection.get());
        operators->ProviderName = Rules::Providers::kOperators;
        operators->CommandText = u"select * from chaozhuoyuan"_qs;
        operators->Open();
        // Locate makes the operator's row current, and TForm17 takes the name in Edit1 from that
        // row.
        QVERIFY(operators->Locate(u"姓名"_qs, name));
    }

private slots:
    void initTestCase() {
        server = std::make_unique<ShellTest::ShellServer>();
        // 孙八 has a hashed password and 周九 a plain stored value. Through 周九,
        // showsNameButNeverStoredPassword checks that even a readable stored value is kept out of
        // Edit2.
        server->addOperator({u"孙八"_qs, hashPassword(u"old"_qs), u"后台操作员"_qs});
        server->addOperator({u"周九"_qs, u"plain"_qs, u"后台操作员"_qs});
        connection = server->server().connectClient();
    }
    // These are released in reverse order of creation, because the dataset uses the connection and
    // the connection comes from the server.
    void cleanupTestCase() {
        operators.reset();
        connection.reset();
        server.reset();
    }

    void showsNameButNeverStoredPassword() {
        selectOperator(u"周九"_qs);
        TForm17 dialog(operators.get());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), u"权限设置->密码修改"_qs);
        QCOMPARE(dialog.Edit1->text(), u"周九"_qs);
        QVERIFY(dialog.Edit2->text().isEmpty());
        // Focus starts in Edit3, the box for the new password.
        QCOMPARE(dialog.focusWidget(), dialog.Edit3);
    }

    void store_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("loginWith");
        QTest::newRow("new password") << u"n3w"_qs << u"n3w"_qs;
        // " n3w " is trimmed before it is stored, so logging in with "n3w" works. The empty row
        // shows that an empty password is stored without any box appearing.
        QTest::newRow("blanks trimmed so that it can be used") << u" n3w "_qs << u"n3w"_qs;
        QTest::newRow("empty password") << QString() << QString();
    }
    void store() {
        QFETCH(QString, typed);
        QFETCH(QString, loginWith);
        selectOperator(u"孙八"_qs);
        MessageCapture capture;
        TForm17 dialog(operators.get());
        dialog.show();
        dialog.Edit3->setText(typed);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(server->holdsPassword(u"孙八"_qs, loginWith));
        QVERIFY(!server->holdsPassword(u"孙八"_qs, u"old"_qs));
        // The new password reaches the server, and the dataset is left with no pending changes.
        QCOMPARE(operators->ChangeCount(), 0);
    }

    void enterMovesToConfirm() {
        selectOperator(u"孙八"_qs);
        TForm17 dialog(operators.get());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edit3->setFocus();
        // Return in Edit3 only moves focus to BitBtn1, and the dialog stays open.
        QTest::keyClick(dialog.Edit3, Qt::Key_Return);
        QVERIFY(dialog.BitBtn1->hasFocus());
        QVERIFY(dialog.isVisible());
    }

    void enterOnConfirmStores() {
        server->setStoredPass(u"孙八"_qs, hashPassword(u"old"_qs));
        selectOperator(u"孙八"_qs);
        TForm17 dialog(operators.get());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edit3->setText(u"viaenter"_qs);
        dialog.Edit3->setFocus();
        QTest::keyClick(dialog.Edit3, Qt::Key_Return);
        // A second Return, now on BitBtn1, presses it and stores the password.
        QTest::keyClick(dialog.BitBtn1, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(server->holdsPassword(u"孙八"_qs, u"viaenter"_qs));
    }

    void cancelChangesNothing() {
        server->setStoredPass(u"孙八"_qs, hashPassword(u"keep"_qs));
        selectOperator(u"孙八"_qs);
        TForm17 dialog(operators.get());
        dialog.show();
        dialog.Edit3->setText(u"other"_qs);
        // BitBtn2 rejects the dialog, and the text typed into Edit3 never reaches the server.
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(server->holdsPassword(u"孙八"_qs, u"keep"_qs));
    }
};

static int passwordsMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    // Logical DPI is held at 96 whatever the display reports, and the font fallbacks are installed
    // before any dialog is built.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    Platform::installFontFallbacks();
    TestResetPassword test;
    return QTest::qExec(&test, argc, argv);
}
KV_TEST_FUNCTION(passwordsMain)

#include "tst_passwords.moc"
