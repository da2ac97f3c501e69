// The password change dialog TForm19 that both programs show, against a live server: the change stored
// trimmed, the refusals, the keys, leaving without a change.

#include "forms/xiugaimima.h"
#include "platform/remote/socketconnection.h"
#include "platform/security/passwordhash.h"
#include "platform/ui/application.h"
#include "platform/ui/fonts.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/shell/shellserver.h"

#include <QTest>

using namespace Platform;

// Every test opens a new dialog for one test operator against one shared server, and init puts
// that operator back to the password "abc" before each test. A change stored by one test therefore
// never reaches the next, and each test can check the stored password against "abc" or against the
// value it set.
class TestChangeOwnPassword : public QObject {
    Q_OBJECT
    std::unique_ptr<ShellTest::ShellServer> server;
    std::unique_ptr<TSocketConnection> connection;

    // The dialog gets the operator name and the shared connection, and it is shown so that the
    // focus, visibility and key checks see a real window. The caller owns it, so it is destroyed
    // when each test ends.
    std::unique_ptr<Forms::TForm19> open(const QString& name) {
        auto dialog = std::make_unique<Forms::TForm19>(name, connection.get());
        dialog->show();
        return dialog;
    }
    // Edit2 holds the old password, Edit3 the new one and Edit4 its confirmation, as every test
    // case uses them.
    void fill(Forms::TForm19& dialog, const QString& oldPassword, const QString& newPassword,
              const QString& confirmation) {
        dialog.Edit2->setText(oldPassword);
        dialog.Edit3->setText(newPassword);
        dialog.Edit4->setText(confirmation);
    }

private slots:
    // This runs once for the class: one server and one client connected to it, which all tests
    // share.
    void initTestCase() {
        server = std::make_unique<ShellTest::ShellServer>();
        connection = server->server().connectClient();
    }
    // The connection is dropped before the server it was connected to.
    void cleanupTestCase() {
        connection.reset();
        server.reset();
    }
    // The operator is removed before it is added again, so the add works whatever state the last
    // test left behind. The password is stored as the hash of "abc", not as the text itself.
    void init() {
        server->removeOperator(u"钱七"_qs);
        server->addOperator({u"钱七"_qs, hashPassword(u"abc"_qs), u"后台操作员"_qs});
    }

    // Edit1 shows the operator name and cannot be edited. Each of the three password boxes echoes
    // one asterisk per character, so "xy" shows as "**". The exit button reads 退出 by default,
    // focus starts in the old-password box, and the fourth constructor argument replaces the exit
    // caption, as the 取消 dialog built below shows.
    void layout() {
        auto dialog = open(u"钱七"_qs);
        QCOMPARE(dialog->windowTitle(), u"修改密码"_qs);
        QCOMPARE(dialog->Edit1->text(), u"钱七"_qs);
        QVERIFY(dialog->Edit1->isReadOnly());
        for (QLineEdit* edit : {dialog->Edit2, dialog->Edit3, dialog->Edit4}) {
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            edit->setText(u"xy"_qs);
            QCOMPARE(edit->displayText(), u"**"_qs);
        }
        QCOMPARE(dialog->BitBtn2->text(), u"退出"_qs);
        QCOMPARE(dialog->focusWidget(), dialog->Edit2);
        Forms::TForm19 till(u"钱七"_qs, connection.get(), nullptr, u"取消"_qs);
        QCOMPARE(till.BitBtn2->text(), u"取消"_qs);
    }

    // Both passwords are trimmed before they are compared. " abc " matches the stored "abc", and "
    // new pw " matches the confirmation "new pw" only after trimming. The trimmed value is what
    // gets stored, and it is held hashed, so the raw stored value differs from the plain text.
    void successStoresTrimmedPassword() {
        MessageCapture capture;
        auto dialog = open(u"钱七"_qs);
        fill(*dialog, u" abc "_qs, u" new pw "_qs, u"new pw"_qs);
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        QCOMPARE(capture.texts(), QStringList{u"密码修改成功"_qs});
        QCOMPARE(capture.last().icon(), int(MbIconInformation));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->Edit3->text(), u"new pw"_qs); // the boxes show what was compared
        QVERIFY(server->holdsPassword(u"钱七"_qs, u"new pw"_qs));
        QVERIFY(!server->holdsPassword(u"钱七"_qs, u"abc"_qs));
        QVERIFY(server->storedPass(u"钱七"_qs).toString() != u"new pw");
    }

    // A new password made only of blanks trims to empty and matches the empty confirmation. The
    // operator then holds the empty password, and the change still counts as a success.
    void blanksBecomeEmptyPassword() {
        MessageCapture capture;
        auto dialog = open(u"钱七"_qs);
        fill(*dialog, u"abc"_qs, u"   "_qs, QString());
        dialog->BitBtn1Click();
        QCOMPARE(capture.texts(), QStringList{u"密码修改成功"_qs});
        QVERIFY(server->holdsPassword(u"钱七"_qs, QString()));
    }

    // Every row fails the dialog's own checks: a wrong or empty old password, or a confirmation
    // that differs from the new password, even if only in letter case.
    void refusal_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("old password wrong") << u"abd"_qs << u"n"_qs << u"n"_qs;
        QTest::newRow("confirmation differs") << u"abc"_qs << u"n1"_qs << u"n2"_qs;
        QTest::newRow("confirmation differs in case") << u"abc"_qs << u"n"_qs << u"N"_qs;
        QTest::newRow("old password empty") << QString() << u"n"_qs << u"n"_qs;
    }
    // After a refusal the dialog stays open, all three boxes are cleared, focus goes back to the
    // old-password box, and the server still holds "abc".
    void refusal() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        MessageCapture capture;
        auto dialog = open(u"钱七"_qs);
        fill(*dialog, oldPassword, newPassword, confirmation);
        dialog->BitBtn1Click();
        QCOMPARE(capture.texts(), QStringList{u"密码修改失败"_qs});
        QVERIFY(dialog->isVisible());
        for (QLineEdit* edit : {dialog->Edit2, dialog->Edit3, dialog->Edit4})
            QVERIFY(edit->text().isEmpty());
        QCOMPARE(dialog->focusWidget(), dialog->Edit2);
        QVERIFY(server->holdsPassword(u"钱七"_qs, u"abc"_qs));
    }

    // The values typed in the dialog are valid, so the one message shown comes from the server's
    // refusal. The test asks only that it is not the success text and not empty, and that the
    // password stays unchanged.
    void refusedByServerShowsServerMessage() {
        MessageCapture capture;
        auto dialog = open(u"钱七"_qs);
        server->setStoredPass(u"钱七"_qs, hashPassword(u"abc"_qs)); // the row changed since it was read
        fill(*dialog, u"abc"_qs, u"n"_qs, u"n"_qs);
        dialog->BitBtn1Click();
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY(capture.last().text != u"密码修改成功");
        QVERIFY(!capture.last().text.isEmpty());
        QVERIFY(dialog->isVisible());
        QVERIFY(server->holdsPassword(u"钱七"_qs, u"abc"_qs));
    }

    // An operator name the server does not hold, given with an empty old password, ends in the
    // same failure message as the refusals.
    void unknownOperatorIsRefused() {
        MessageCapture capture;
        auto dialog = open(u"不存在"_qs);
        fill(*dialog, QString(), u"n"_qs, u"n"_qs);
        dialog->BitBtn1Click();
        QCOMPARE(capture.texts(), QStringList{u"密码修改失败"_qs});
    }

    // The window is made active and the test waits for it before any key is sent, so that the
    // focus checks can hold. Both Return and the keypad's Enter move focus one box on. On the
    // confirmation box the key moves focus to 确定 without pressing it, so the dialog stays open.
    void enterWalksTheBoxes() {
        auto dialog = open(u"钱七"_qs);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        dialog->Edit2->setFocus();
        QTest::keyClick(dialog->Edit2, Qt::Key_Return);
        QVERIFY(dialog->Edit3->hasFocus());
        QTest::keyClick(dialog->Edit3, Qt::Key_Enter);
        QVERIFY(dialog->Edit4->hasFocus());
        QTest::keyClick(dialog->Edit4, Qt::Key_Return);
        QVERIFY(dialog->BitBtn1->hasFocus());
        QVERIFY(dialog->isVisible());
    }

    void enterOnFocusedButtonPressesIt_data() {
        QTest::addColumn<bool>("onConfirm");
        QTest::newRow("确定 stores") << true;
        QTest::newRow("退出 leaves") << false;
    }
    // Return on a focused button presses it, and either way the dialog closes. On 确定 the dialog is
    // accepted, the success message shows and "n" is stored. On 退出 it is rejected, no message
    // shows and "abc" is kept.
    void enterOnFocusedButtonPressesIt() {
        QFETCH(bool, onConfirm);
        MessageCapture capture;
        auto dialog = open(u"钱七"_qs);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        fill(*dialog, u"abc"_qs, u"n"_qs, u"n"_qs);
        QPushButton* button = onConfirm ? dialog->BitBtn1 : dialog->BitBtn2;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(dialog->result(), int(onConfirm ? QDialog::Accepted : QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(capture.texts(), onConfirm ? QStringList{u"密码修改成功"_qs} : QStringList());
        QVERIFY(server->holdsPassword(u"钱七"_qs, onConfirm ? u"n"_qs : u"abc"_qs));
    }

    // Clicking 退出 with valid values filled in rejects the dialog, shows no message and leaves the
    // password as it was.
    void exitChangesNothing() {
        MessageCapture capture;
        auto dialog = open(u"钱七"_qs);
        fill(*dialog, u"abc"_qs, u"n"_qs, u"n"_qs);
        QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(capture.shown.isEmpty());
        QVERIFY(server->holdsPassword(u"钱七"_qs, u"abc"_qs));
    }
};

// The tests show windows, so a full Platform application is built, with a fixed 96 DPI and font
// fallbacks installed before any dialog exists.
static int passwordChangeMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    Platform::installFontFallbacks();
    TestChangeOwnPassword test;
    return QTest::qExec(&test, argc, argv);
}
KV_TEST_FUNCTION(passwordChangeMain)

#include "tst_passwordchange.moc"
