// Message boxes and dialogs on an X display without a window manager (Xvfb) at 1024 × 768 and 800 × 600:
// each shows its title in a caption strip of its own, over a window or with no window of the program shown
// yet (the connection test at start), without taking room from its text and buttons; keys answer as
// before; MessageCapture reads the same boxes. Where the X server knows a window manager (its selection,
// or its check window) none shows a strip of its own. Pictures in build/screens/boxcaption-<size>/.
// Skipped without Xvfb.

#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/support/baredisplay/baredisplay.h"
#include "tests/support/baredisplay/owncaptioncheck.h"
#include "tests/support/baredisplay/windowmanagersign.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

using namespace Platform;
using namespace TestSupport;
using namespace Qt::StringLiterals;

namespace {

const QString kLongText =
    u"连接数据库失败!\n\n无法连接数据库: PostgreSQL 拒绝了用户“kvshop”的登录（所用的密码取自环境变量 "
    u"KV_PG_PASSWORD，因为 Server.ini [database] 没有写 password）：请改正 KV_PG_PASSWORD 或 "
    u"Server.ini [database] 的 user，或在 Server.ini [database] 的 password 写上它的密码"_s;

// A window of the program, as the till's main window stands.
struct ProgramWindow {
    QWidget window;
    ProgramWindow() {
        window.setWindowTitle(u"Venkor进销存管理系统(前台)"_s);
        window.setGeometry(40, 40, 649, 480);
        window.show();
    }
};

// A dialog as the windows make theirs: a text, a box and two buttons in a layout.
struct LaidOutDialog {
    QDialog dialog;
    QLineEdit* box = new QLineEdit;
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    explicit LaidOutDialog(const QString& title) {
        dialog.setObjectName(u"Form6"_s);
        dialog.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(u"请输入密码："_s));
        layout->addWidget(box);
        layout->addWidget(buttons);
    }
};

// Runs `withTheBox` on the next real box once it stands on the screen, then closes it.
void atTheNextBox(QObject* context, const std::function<void(QMessageBox&)>& withTheBox, bool& seen) {
    QTimer::singleShot(0, context, [withTheBox, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        const QScopeGuard close([box] { box->close(); }); // also when a check fails
        QVERIFY(QTest::qWaitForWindowExposed(box));
        withTheBox(*box);
        seen = true;
    });
}

void keepCaptionPicture(const QString& name) {
    keepScreenPicture(QStringLiteral(KV_SCREENS_DIR) + u"/boxcaption-"_s + bareDisplaySize(), name);
}

enum Kind { Information, Question, AfterEntry, Warning, Plain, Error };

int showBox(Kind kind, const QString& text, QWidget* parent) {
    switch (kind) {
    case Information:
        informationBox(text, kInfoTitle, parent);
        return IdOk;
    case Question:
        return questionBox(text, kInfoTitle, parent) ? IdYes : IdNo;
    case AfterEntry:
        return questionAfterEntry(text, kInfoTitle, parent) ? IdYes : IdNo;
    case Warning:
        warningBox(text, kInfoTitle, parent);
        return IdOk;
    case Plain:
        plainBox(text, parent);
        return IdOk;
    case Error:
        errorBox(text, parent);
        return IdOk;
    }
    return IdOk;
}

} // namespace

class TestBoxCaption : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        KV_SKIP_WITHOUT_BARE_DISPLAY();
        setProgramTitle(u"Venkor进销存管理系统"_s);
    }

    void captionOnEachBox_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("overAWindow");
        QTest::newRow("the card message")
            << int(Information) << u"该卡未开通，请按F5会员登记开通。"_s << true;
        QTest::newRow("the card question")
            << int(AfterEntry) << u"已录入的商品将被清空，重新开单。确实要使用此会员卡吗?"_s << true;
        QTest::newRow("the close question")
            << int(Question) << u"当前销售单尚未保存，确实要放弃吗?"_s << true;
        QTest::newRow("the hand-over question")
            << int(Question) << u"应交金额:162.00\n实交金额：16162\n\n确实要交班吗?"_s << true;
        QTest::newRow("the exit question") << int(Question) << u"确实要退出系统吗?"_s << true;
        QTest::newRow("the connection at start, no window yet") << int(Warning) << kLongText << false;
        QTest::newRow("plain") << int(Plain) << u"开钱箱失败"_s << true;
        QTest::newRow("an error, no window") << int(Error) << u"与数据服务器的连接已断开"_s << false;
    }
    void captionOnEachBox() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, overAWindow);
        std::optional<ProgramWindow> program;
        if (overAWindow) {
            program.emplace();
            QVERIFY(QTest::qWaitForWindowExposed(&program->window));
        }
        QWidget* parent = program ? &program->window : nullptr;
        QString title;
        bool seen = false;
        atTheNextBox(
            this,
            [&](QMessageBox& box) {
                title = box.windowTitle();
                verifyOwnCaption(box);
                QVERIFY(box.screen()->availableGeometry().contains(box.geometry()));
                QVERIFY(box.width() >= LeastWidthForTitle(box.windowTitle()));
                keepCaptionPicture(QString::fromUtf8(QTest::currentDataTag()));
            },
            seen);
        showBox(Kind(kind), text, parent);
        QVERIFY(seen);

        // The capture reads the box as the windows asked it, whatever it shows.
        MessageCapture capture;
        showBox(Kind(kind), text, parent);
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().title, title);
        QCOMPARE(capture.last().text, text);
        QCOMPARE(capture.last().parent, parent);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Enter takes the default button (no, for a question), Escape the negative one, Y and N their buttons.
    void keysAnswerAsBefore_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<uint>("key");
        QTest::addColumn<int>("answer");
        const int question = MbYesNo | MbIconQuestion;
        QTest::newRow("question, Enter") << question << uint(kReturnKey) << int(IdNo);
        QTest::newRow("question, Escape") << question << uint(kEscapeKey) << int(IdNo);
        QTest::newRow("question, Y") << question << uint('y') << int(IdYes);
        QTest::newRow("question, N") << question << uint('n') << int(IdNo);
        QTest::newRow("information, Enter") << int(MbIconInformation) << uint(kReturnKey) << int(IdOk);
        QTest::newRow("information, Escape") << int(MbIconInformation) << uint(kEscapeKey) << int(IdOk);
        QTest::newRow("ok or cancel, Enter") << (MbOkCancel | MbIconWarning) << uint(kReturnKey) << int(IdOk);
        QTest::newRow("ok or cancel, Escape")
            << (MbOkCancel | MbIconWarning) << uint(kEscapeKey) << int(IdCancel);
    }
    void keysAnswerAsBefore() {
        QFETCH(int, flags);
        QFETCH(uint, key);
        QFETCH(int, answer);
        ProgramWindow program;
        QVERIFY(QTest::qWaitForWindowExposed(&program.window));
        bool pressed = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            const QScopeGuard close([box] { box->close(); }); // when a check fails
            QVERIFY(box->findChild<QLabel*>(u"Caption"_s));
            QVERIFY(QTest::qWaitForWindowActive(box));
            QTRY_COMPARE(keyboardFocus(), xcb_window_t(box->winId()));
            pressOnTheKeyboard(key);
            QTRY_VERIFY(!box->isVisible());
            pressed = true;
        });
        QCOMPARE(messageBox(u"确实要退出系统吗?"_s, kInfoTitle, flags, &program.window), answer);
        QVERIFY(pressed);
    }

    // A window's own dialog, with no window of the program shown (the back office's login at start) and
    // over one: the caption follows its title, and one of a fixed size keeps its room below the strip.
    void captionOnADialog_data() {
        QTest::addColumn<bool>("overAWindow");
        QTest::addColumn<bool>("fixedSize");
        QTest::newRow("no window yet") << false << false;
        QTest::newRow("over a window") << true << false;
        QTest::newRow("a fixed size") << true << true;
    }
    void captionOnADialog() {
        QFETCH(bool, overAWindow);
        QFETCH(bool, fixedSize);
        std::optional<ProgramWindow> program;
        if (overAWindow)
            program.emplace();
        LaidOutDialog laidOut(u"输入密码"_s);
        QDialog& dialog = laidOut.dialog;
        if (program)
            dialog.setParent(&program->window, dialog.windowFlags());
        if (fixedSize)
            dialog.setFixedSize(277, 150);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& shown) {
            QVERIFY(QTest::qWaitForWindowExposed(&shown));
            verifyOwnCaption(shown);
            const int strip = shown.findChild<QLabel*>(u"Caption"_s)->height();
            if (fixedSize)
                QCOMPARE(shown.size(), QSize(277, 150 + strip));
            keepCaptionPicture(u"dialog "_s + QString::fromUtf8(QTest::currentDataTag()));
            shown.setWindowTitle(u"Pos退货"_s);
            verifyOwnCaption(shown);
            shown.accept();
        };
        QCOMPARE(execDialog(dialog), int(QDialog::Accepted));
    }

    // A window manager as the X server knows it: no strip of one's own, neither on a box nor on a dialog;
    // the name of a window manager that has ended is no sign of one.
    void noCaptionUnderAWindowManager_data() {
        QTest::addColumn<int>("sign");
        QTest::addColumn<bool>("ownCaption");
        QTest::newRow("its selection") << int(WindowManagerSign::Selection) << false;
        QTest::newRow("its check window") << int(WindowManagerSign::CheckWindow) << false;
        QTest::newRow("a check window gone") << int(WindowManagerSign::CheckWindowGone) << true;
    }
    void noCaptionUnderAWindowManager() {
        QFETCH(int, sign);
        QFETCH(bool, ownCaption);
        const WindowManagerSign windowManager{WindowManagerSign::Kind(sign)};
        const auto verify = [ownCaption](const QWidget& window) {
            if (ownCaption)
                verifyOwnCaption(window);
            else
                verifyNoOwnCaption(window);
        };
        bool seen = false;
        atTheNextBox(this, verify, seen);
        informationBox(u"已保存"_s);
        QVERIFY(seen);
        LaidOutDialog laidOut(u"输入密码"_s);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& shown) { verify(shown); };
        execDialog(laidOut.dialog);
        QCOMPARE(capture.dialogs, QStringList{u"Form6"_s});
    }
};

KV_BARE_DISPLAY_TEST(TestBoxCaption, u"1024x768"_s, u"800x600"_s)

#include "tst_boxcaption.moc"
