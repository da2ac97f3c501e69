/*
 * Tests of the back-office login dialog TForm15 against a live server, and of the main form
 * TForm1's start-up, which runs that dialog. TestLogin seeds operators with different kinds and
 * stored-password forms, then shares one client connection across its tests. Each test opens a
 * fresh dialog on that connection. MessageCapture records the message boxes and modal dialogs that
 * would have been shown, and lets a test drive a nested dialog through onDialog. loginMain runs
 * TestLogin on SQLite, again on PostgreSQL when a cluster is available, then the start-up tests,
 * and combines their exit statuses.
 */
#include "backoffice/shell/denlu.h"
#include "backoffice/shell/kavmain.h"
#include "forms/xiugaimima.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/security/passwordhash.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/runner/testmain.h"
#include "tests/shell/shellserver.h"

#include <QDir>
#include <QLabel>

using namespace Kavrel;
using namespace Platform;
using TestSupport::kAdminPassword;

// Runs on SQLite, and again on PostgreSQL when a cluster is available: the login's query is the one
// statement here whose behaviour the database decides.
class TestLogin : public QObject {
    Q_OBJECT
    Sedran::DbSettings::Kind kind;
    // Declared before connection, so it outlives the connection even without cleanupTestCase's
    // explicit order.
    std::unique_ptr<ShellTest::ShellServer> server;
    std::unique_ptr<TSocketConnection> connection;

    // A new, shown dialog per call; the returned pointer closes it when the test ends.
    std::unique_ptr<TForm15> openLogin() {
        auto login = std::make_unique<TForm15>(connection.get());
        login->show();
        return login;
    }

public:
    explicit TestLogin(Sedran::DbSettings::Kind databaseKind) : kind(databaseKind) {}

private slots:
    void initTestCase() {
        qunsetenv("KV_PORT");
        server = std::make_unique<ShellTest::ShellServer>(kind);
        // Seeds one row per case: a front-desk operator with a hash, a null password, an empty
        // password, a hash of a password with blanks around it, and a row whose 属性 is empty.
        server->addOperator({u"收银员"_qs, hashPassword(u"1234"_qs), u"前台操作员"_qs});
        server->addOperator({u"张三"_qs, QVariant(), u"后台操作员"_qs});
        server->addOperator({u"李四"_qs, QString(), u"后台操作员"_qs});
        server->addOperator({u"赵六"_qs, hashPassword(u" padded "_qs), u"后台操作员"_qs});
        server->addOperator({u"无属性"_qs, hashPassword(u"x"_qs), QString()});
        // Connected only after seeding, so the first name list already includes these rows.
        connection = server->server().connectClient();
    }
    void cleanupTestCase() {
        connection.reset();
        server.reset();
    }

    void nameListOffersBackOfficeOperatorsAndPresetsAdministrator() {
        MessageCapture capture;
        auto login = openLogin();
        QCOMPARE(login->windowTitle(), u"用户登录(后台)"_qs);
        QStringList names;
        for (int i = 0; i < login->ComboBox1->count(); ++i)
            names << login->ComboBox1->itemText(i);
        QVERIFY(names.contains(u"管理员"_qs));
        QVERIFY(names.contains(u"张三"_qs));
        QVERIFY(!names.contains(u"收银员"_qs));
        QVERIFY(!names.contains(u"无属性"_qs)); // a null 属性 is not listed either
        // The preset administrator appears, while front-desk operators, rows with no 属性 and 超级用户
        // are left out of the list.
        QVERIFY(!names.contains(u"超级用户"_qs));
        QCOMPARE(login->ComboBox1->currentText(), u"管理员"_qs);
        QVERIFY(capture.shown.isEmpty());
    }

    // Compact, in the middle of the screen, and the focus where the next keys belong: the password box
    // once the name is filled in.
    void dialogIsCompactCentredAndFocused_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("focused");
        QTest::newRow("name filled in") << true << u"Edit1"_qs;
        QTest::newRow("no name to offer") << false << u"ComboBox1"_qs;
    }
    void dialogIsCompactCentredAndFocused() {
        QFETCH(bool, connected);
        QFETCH(QString, focused);
        MessageCapture capture;
        // Without a connection no names can be loaded, so the focus is expected to stay on the
        // name box.
        TForm15 login(connected ? connection.get() : nullptr);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QVERIFY2(login.width() <= 420 && login.height() <= 200,
                 qPrintable(u"%1 × %2"_qs.arg(login.width()).arg(login.height())));
        const QRect screen = login.screen()->availableGeometry();
        QVERIFY(screen.contains(login.frameGeometry()));
        // Allows up to 40 pixels in x and y together; an offset of (30, 10) still passes.
        const QPoint offCentre = login.frameGeometry().center() - screen.center();
        QVERIFY2(offCentre.manhattanLength() <= 40,
                 qPrintable(u"%1, %2"_qs.arg(offCentre.x()).arg(offCentre.y())));
        QVERIFY(login.focusWidget());
        const QWidget* focus = login.focusWidget();
        // The focus may land on the combo box's inner line edit, so its parent's name is accepted
        // too.
        QVERIFY2(focus->objectName() == focused || focus->parentWidget()->objectName() == focused,
                 qPrintable(focus->objectName()));
    }

    void passwordShowsStars() {
        auto login = openLogin();
        QTest::keyClicks(login->Edit1, u"ab c"_qs);
        QCOMPARE(login->Edit1->text(), u"ab c"_qs);
        // Four characters typed give four stars; the blank is masked as well.
        QCOMPARE(login->Edit1->displayText(), u"****"_qs);
    }

    void listReloadsOnlyAfterNameEmptied() {
        auto login = openLogin();
        // With the list emptied but "张三" still typed, a drop-down must not reload. Only after the
        // name box is emptied does the list come back, with the administrator preset again.
        login->ComboBox1->clear();
        login->ComboBox1->setCurrentText(u"张三"_qs);
        login->ComboBox1DropDown();
        QCOMPARE(login->ComboBox1->count(), 0);
        login->ComboBox1->setCurrentText(QString());
        login->ComboBox1DropDown();
        QVERIFY(login->ComboBox1->count() > 0);
        QCOMPARE(login->ComboBox1->currentText(), u"管理员"_qs);
    }

    void outcomes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: logged in
        QTest::addColumn<QString>("operatorName");
        QTest::newRow("administrator") << u"管理员"_qs << kAdminPassword << QString() << u"管理员"_qs;
        // Blanks and a tab around the typed password are trimmed before checking.
        QTest::newRow("typed password trimmed")
            << u"管理员"_qs << u"  "_qs + kAdminPassword + u"\t"_qs << QString() << u"管理员"_qs;
        QTest::newRow("wrong password")
            << u"管理员"_qs << u"wrong"_qs << u"密码输入有误！请确认。"_qs << QString();
        QTest::newRow("password is case-sensitive")
            << u"管理员"_qs << kAdminPassword.toUpper() << u"密码输入有误！请确认。"_qs << QString();
        QTest::newRow("unknown name") << u"无此人"_qs << u"x"_qs << u"用户名不存在！请确认。"_qs << QString();
        // The quoted text is bound as a literal name, so it matches no row and no query condition
        // is changed.
        QTest::newRow("name is bound, not spliced")
            << u"x' or '1'='1"_qs << u"x"_qs << u"用户名不存在！请确认。"_qs << QString();
        QTest::newRow("till operator typed by hand")
            << u"收银员"_qs << u"1234"_qs << u"前台操作员不能登录后台！请在前台登录。"_qs << QString();
        // With a wrong password the front-desk operator gets the ordinary password message, so the
        // password is checked before the operator's kind.
        QTest::newRow("till operator, wrong password")
            << u"收银员"_qs << u"4321"_qs << u"密码输入有误！请确认。"_qs << QString();
        QTest::newRow("empty password refuses text")
            << u"李四"_qs << u"a"_qs << u"密码输入有误！请确认。"_qs << QString();
        // 赵六's hash is of " padded ". The typed text is trimmed to "padded" first, so it can never
        // match.
        QTest::newRow("stored blanks never match trimmed text")
            << u"赵六"_qs << u" padded "_qs << u"密码输入有误！请确认。"_qs << QString();
    }
    void outcomes() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, operatorName);
        MessageCapture capture;
        auto login = openLogin();
        login->ComboBox1->setCurrentText(name);
        login->Edit1->setText(password);
        QTest::mouseClick(login->BitBtn1, Qt::LeftButton);
        // An empty expected message means the login succeeds.
        if (message.isEmpty()) {
            QVERIFY(capture.shown.isEmpty());
            QCOMPARE(login->Tag, 1);
            QCOMPARE(login->LoggedInName(), operatorName);
            QCOMPARE(login->result(), int(QDialog::Accepted));
            return;
        }
        QCOMPARE(capture.texts(), QStringList{message});
        QCOMPARE(capture.last().title, u"提示信息"_qs);
        QCOMPARE(capture.last().icon(), int(MbIconInformation));
        QCOMPARE(login->Tag, 0);
        QVERIFY(login->isVisible());
        // An unknown name sends the focus back to the name box. Every other refusal clears the
        // password box and focuses it.
        if (message == u"用户名不存在！请确认。") {
            QVERIFY(login->focusWidget() == login->ComboBox1 ||
                    login->focusWidget() == login->ComboBox1->lineEdit());
        } else {
            QVERIFY(login->Edit1->text().isEmpty());
            QCOMPARE(login->focusWidget(), login->Edit1);
        }
    }

    // Anyone could log in as an operator without a password: he logs in with an empty box (or blanks) and
    // chooses a password before he is let in.
    void operatorWithoutPasswordChoosesOne_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen"); // null: the dialog is closed with 退出
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("null, chosen")
            << QVariant() << QString() << u"n3w"_qs << u"n3w"_qs << QStringList{u"密码设置成功"_qs};
        QTest::newRow("empty, blanks typed, chosen with blanks")
            << QVariant(u""_qs) << u"  "_qs << u" n3w "_qs << u"n3w"_qs << QStringList{u"密码设置成功"_qs};
        QTest::newRow("closed") << QVariant() << QString() << QString() << QString() << QStringList();
        QTest::newRow("empty refused")
            << QVariant() << QString() << u"  "_qs << u""_qs << QStringList{Forms::kEmptyNewPasswordMessage};
        QTest::newRow("unconfirmed refused") << QVariant() << QString() << u"n3w"_qs << u"n3x"_qs
                                             << QStringList{Forms::kUnconfirmedPasswordMessage};
    }
    void operatorWithoutPasswordChoosesOne() {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, messages);
        // Rows stay in the shared server across data rows, so each row adds a fresh operator: 新人1,
        // 新人2 and so on.
        static int made = 0;
        const QString name = u"新人%1"_qs.arg(++made);
        server->addOperator({name, stored, u"后台操作员"_qs});
        MessageCapture capture;
        // Runs when the password dialog opens modally from the login, checks how it is set up for
        // a first password, then fills it in or closes it.
        capture.onDialog = [&](QDialog& dialog) {
            auto* choose = qobject_cast<Forms::TForm19*>(&dialog);
            QVERIFY(choose);
            QCOMPARE(choose->windowTitle(), Forms::kFirstPasswordTitle);
            QCOMPARE(choose->Edit1->text(), name);
            QVERIFY(choose->Edit2->isHidden()); // his old password is the empty one
            auto* hint = choose->findChild<QLabel*>(u"FirstPasswordHint"_qs);
            QVERIFY(hint && hint->isVisible());
            QCOMPARE(hint->text(), Forms::kFirstPasswordHint);
            QCOMPARE(choose->focusWidget(), choose->Edit3);
            if (chosen.isNull()) {
                QTest::mouseClick(choose->BitBtn2, Qt::LeftButton);
                return;
            }
            choose->Edit3->setText(chosen);
            choose->Edit4->setText(confirmation);
            QTest::mouseClick(choose->BitBtn1, Qt::LeftButton);
            if (choose->isVisible()) // refused: the boxes are cleared for the next try
                QVERIFY(choose->Edit3->text().isEmpty() && choose->Edit4->text().isEmpty());
        };
        auto login = openLogin();
        login->ComboBox1->setCurrentText(name);
        login->Edit1->setText(typed);
        QTest::mouseClick(login->BitBtn1, Qt::LeftButton);
        QCOMPARE(capture.dialogs, QStringList{u"Form19"_qs});
        QCOMPARE(capture.texts(), messages);
        // The login counts as done only when the one message shown is 密码设置成功.
        const bool chose = messages == QStringList{u"密码设置成功"_qs};
        QCOMPARE(login->Tag, chose ? 1 : 0);
        if (!chose) {
            QVERIFY(login->isVisible());
            QVERIFY(login->Edit1->text().isEmpty());
            // When no password was chosen, the stored value still accepts the empty password, so
            // the next login asks again.
            QVERIFY(verifyPassword(QString(), server->storedPass(name).toString()));
            return;
        }
        QCOMPARE(login->LoggedInName(), name);
        // " n3w " was trimmed to "n3w" before hashing, which is why it matched the confirmation.
        QVERIFY(verifyPassword(u"n3w"_qs, server->storedPass(name).toString()));
        // From now on the empty box is a wrong password, and his own one needs no choosing.
        capture.clear();
        auto empty = openLogin();
        empty->ComboBox1->setCurrentText(name);
        // The login handler is called directly with an empty password box.
        empty->BitBtn1Click();
        QCOMPARE(capture.texts(), QStringList{u"密码输入有误！请确认。"_qs});
        auto again = openLogin();
        again->ComboBox1->setCurrentText(name);
        again->Edit1->setText(u"n3w"_qs);
        again->BitBtn1Click();
        QCOMPARE(again->Tag, 1);
        QVERIFY(capture.dialogs.isEmpty());
    }

    void wrongPasswordMayBeRetried() {
        MessageCapture capture;
        auto login = openLogin();
        // Two wrong passwords, then the right one on the same dialog: two messages, and the dialog
        // stays usable until it succeeds.
        for (const QString& password : {u"a"_qs, u"b"_qs, kAdminPassword}) {
            login->Edit1->setText(password);
            login->BitBtn1Click();
        }
        QCOMPARE(capture.shown.size(), 2);
        QCOMPARE(login->Tag, 1);
    }

    void plainTextPasswordLogsInOnceThenIsHashed() {
        server->addOperator({u"王五"_qs, u"secret"_qs, u"后台操作员"_qs});
        MessageCapture capture;
        {
            auto login = openLogin();
            login->ComboBox1->setCurrentText(u"王五"_qs);
            login->Edit1->setText(u"secret"_qs);
            login->BitBtn1Click();
            QCOMPARE(login->Tag, 1);
        }
        // The first login has replaced the plain "secret" with a hash that still verifies it.
        const QString stored = server->storedPass(u"王五"_qs).toString();
        QVERIFY(stored != u"secret");
        QVERIFY(verifyPassword(u"secret"_qs, stored));
        auto again = openLogin();
        again->ComboBox1->setCurrentText(u"王五"_qs);
        again->Edit1->setText(u"secret"_qs);
        again->BitBtn1Click();
        QCOMPARE(again->Tag, 1);
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(server->storedPass(u"王五"_qs).toString(), stored); // a hash is not rewritten
    }

    void enterMovesToPasswordThenLogsIn() {
        MessageCapture capture;
        auto login = openLogin();
        login->activateWindow();
        // Key clicks go to the focus widget, which only takes keys once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(login.get()));
        login->ComboBox1->setFocus();
        // Return in the name box moves the focus to the password box without trying to log in.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(login->Edit1->hasFocus());
        QCOMPARE(login->Tag, 0);
        QTest::keyClicks(login->Edit1, kAdminPassword);
        QTest::keyClick(login->Edit1, Qt::Key_Return);
        QCOMPARE(login->Tag, 1);
        QVERIFY(capture.shown.isEmpty());
    }

    void enterOnFocusedButtonPressesIt_data() {
        QTest::addColumn<bool>("onLogin");
        QTest::newRow("登录") << true;
        QTest::newRow("退出") << false;
    }
    void enterOnFocusedButtonPressesIt() {
        QFETCH(bool, onLogin);
        MessageCapture capture;
        auto login = openLogin();
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login.get()));
        login->Edit1->setText(kAdminPassword);
        QPushButton* button = onLogin ? login->BitBtn1 : login->BitBtn2;
        button->setFocus();
        // Return on a focused button presses that button, so on 退出 the dialog ends rejected even
        // though the password is right.
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(login->Tag, onLogin ? 1 : 0);
        QCOMPARE(login->result(), int(onLogin ? QDialog::Accepted : QDialog::Rejected));
        QVERIFY(!login->isVisible());
        QVERIFY(capture.shown.isEmpty());
    }

    void lostConnectionEndsLogin() {
        // A second, separate server on the default database kind, so the shared one is not
        // disturbed.
        auto goingAway = std::make_unique<ShellTest::ShellServer>();
        TSocketConnection lost;
        lost.Port = goingAway->port();
        lost.Open();
        TForm15 login(&lost);
        login.show();
        // The server is destroyed after the connection opened, so the next request finds it gone.
        goingAway.reset();
        MessageCapture capture;
        login.Edit1->setText(kAdminPassword);
        login.BitBtn1Click();
        // A lost connection closes the dialog as rejected, after one error message.
        QCOMPARE(login.Tag, 0);
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().kind, MessageKind::Error);
    }
};

// Tests of TForm1's start-up: FormCreate connects to the server, runs the login dialog modally and
// returns whether the start may go on.
class TestStartupWithServer : public QObject {
    Q_OBJECT
    std::unique_ptr<ShellTest::ShellServer> server;

    // Only the port is set; host and fallback keep their defaults unless a test changes them.
    StartupSettings settings() const {
        StartupSettings s;
        s.port = server->port();
        return s;
    }

private slots:
    void initTestCase() { server = std::make_unique<ShellTest::ShellServer>(); }
    void cleanupTestCase() { server.reset(); }

    void loginWritesCurrentOperator() {
        TForm1 form(settings());
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            auto& login = dynamic_cast<TForm15&>(dialog);
            QCOMPARE(login.ComboBox1->currentText(), u"管理员"_qs);
            login.Edit1->setText(kAdminPassword);
            login.BitBtn1Click();
        };
        QVERIFY(form.FormCreate());
        QCOMPARE(capture.dialogs, QStringList{u"Form15"_qs});
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(form.CurrentOperator(), u"管理员"_qs);
        QVERIFY(form.SocketConnection1->Connected());
        // After login the form's second data set is open with one record.
        QVERIFY(form.ClientDataSet2->Active());
        QCOMPARE(form.ClientDataSet2->RecordCount(), 1);
        form.FormModeTag = 1;
    }

    void closedLoginEndsStart() {
        TForm1 form(settings());
        MessageCapture capture; // the dialog is closed without a login
        QVERIFY(!form.FormCreate());
        QCOMPARE(capture.dialogs, QStringList{u"Form15"_qs});
        QVERIFY(form.CurrentOperator().isEmpty());
        form.FormModeTag = 1;
    }

    void fallbackAddressUsedWhenLocalFails() {
        StartupSettings s = settings();
        s.host = QStringLiteral("127.0.0.2"); // the server listens on 127.0.0.1 only
        s.fallbackHost = QStringLiteral("127.0.0.1");
        TForm1 form(s);
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            auto& login = dynamic_cast<TForm15&>(dialog);
            login.Edit1->setText(kAdminPassword);
            login.BitBtn1Click();
        };
        QVERIFY(form.FormCreate());
        QVERIFY(capture.shown.isEmpty());
        // The connection keeps the fallback address it succeeded with.
        QCOMPARE(form.SocketConnection1->Host, u"127.0.0.1"_qs);
        form.FormModeTag = 1;
    }

    void screenshotOfMainWindow() {
        TForm1 form(settings());
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            auto& login = dynamic_cast<TForm15&>(dialog);
            login.Edit1->setText(kAdminPassword);
            login.BitBtn1Click();
        };
        QVERIFY(form.FormCreate());
        form.resize(1024, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Screenshots are written to the working directory; the test checks only that saving
        // succeeds.
        const QString path = QDir::current().filePath(u"shell_mainwindow.png"_qs);
        QVERIFY(form.grab().save(path));
        TForm15 login(form.SocketConnection1);
        login.show();
        QVERIFY(login.grab().save(QDir::current().filePath(u"shell_login.png"_qs)));
        form.FormModeTag = 1;
    }
};

static int loginMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    // Fixes the font DPI at 96, so widget sizes such as the 420 × 200 limit do not depend on the
    // screen the tests run on.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    Platform::installFontFallbacks();
    int status = 0;
    TestLogin onSqlite(Sedran::DbSettings::Kind::Sqlite);
    // Statuses are ORed, so a failure in any run makes the result non-zero.
    status |= QTest::qExec(&onSqlite, argc, argv);
    if (TestSupport::postgresAvailable()) {
        TestLogin onPostgres(Sedran::DbSettings::Kind::Postgres);
        status |= QTest::qExec(&onPostgres, argc, argv);
    }
    TestStartupWithServer startup;
    status |= QTest::qExec(&startup, argc, argv);
    return status;
}
KV_TEST_FUNCTION(loginMain)

#include "tst_login.moc"
