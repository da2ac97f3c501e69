#include "platform/dataset/dataerror.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

using namespace Platform;

// A handler in the windows' own style: asks first, acts only on yes.
static int deleteIfConfirmed(int& lines) {
    if (messageBox(QStringLiteral("确实要删除此记录吗?"), QStringLiteral("提示信息"), 36) != IdYes)
        return lines;
    return --lines;
}

// A presenter that does what a shown box may do to the windows behind it: another MDI child becomes the
// active one, and the control that had the focus may go away meanwhile.
class ActivationThief : public MessagePresenter {
public:
    std::function<void()> steal;
    QStringList texts; // of the boxes shown
    int showMessage(const MessageRequest& request) override {
        texts << request.text;
        steal();
        return IdOk;
    }
    int execDialog(QDialog&) override {
        steal();
        return QDialog::Rejected;
    }
};

class TstMessages : public QObject {
    Q_OBJECT
private slots:
    void boxesRecordTitleTextAndIcon_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("flags");
        QTest::newRow("information") << 0 << "提示信息!" << 64;
        QTest::newRow("warning") << 1 << "提示信息" << 48;
        QTest::newRow("question") << 2 << "提示信息" << 36;
        QTest::newRow("plain") << 3 << QCoreApplication::applicationName() << 0;
        QTest::newRow("error") << 4 << QCoreApplication::applicationName() << 16;
    }
    void boxesRecordTitleTextAndIcon() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, flags);
        MessageCapture capture;
        const QString text = QStringLiteral("名称已存在!，请重输!");
        switch (kind) {
        case 0:
            informationBox(text, title);
            break;
        case 1:
            warningBox(text);
            break;
        case 2:
            questionBox(text);
            break;
        case 3:
            plainBox(text);
            break;
        default:
            errorBox(text);
        }
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().title, title);
        QCOMPARE(capture.last().text, text);
        QCOMPARE(capture.last().flags, flags);
        QCOMPARE(capture.last().kind, kind == 3   ? MessageKind::Plain
                                      : kind == 4 ? MessageKind::Error
                                                  : MessageKind::Box);
    }

    void questionAnsweredNoStopsTheAction() {
        MessageCapture capture;
        int lines = 3;
        capture.answers << IdNo;
        QCOMPARE(deleteIfConfirmed(lines), 3);
        capture.answers << IdYes;
        QCOMPARE(deleteIfConfirmed(lines), 2);
        QCOMPARE(capture.shown.size(), 2);
        QCOMPARE(capture.last().icon(), int(MbIconQuestion));
        QCOMPARE(capture.unanswered, 0);
    }

    void answersGoOnlyToBoxesWithAChoice() {
        MessageCapture capture;
        capture.answers << IdYes;
        informationBox(QStringLiteral("已保存"));
        QVERIFY(questionBox(QStringLiteral("确实要交班吗?")));
        QVERIFY(capture.answers.isEmpty());
    }

    void emptyQueueAnswersNoAndIsCounted() {
        MessageCapture capture;
        QVERIFY(!questionBox(QStringLiteral("单据未保存退出吗?")));
        QCOMPARE(messageBox(QStringLiteral("继续?"), QStringLiteral("提示信息"), MbOkCancel), int(IdCancel));
        QCOMPARE(capture.unanswered, 2);
    }

    void captureRestoresThePresenterItReplaced() {
        MessageCapture outer;
        {
            MessageCapture inner;
            informationBox(QStringLiteral("内"));
            QCOMPARE(inner.shown.size(), 1);
        }
        informationBox(QStringLiteral("外"));
        QCOMPARE(outer.texts(), QStringList{QStringLiteral("外")});
    }

    void dialogIsFilledAndAccepted() {
        MessageCapture capture;
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("TForm19"));
        auto* edit = new QLineEdit(&dialog);
        edit->setObjectName(QStringLiteral("Edit1"));
        auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        capture.onDialog = [](QDialog& shown) {
            QVERIFY(shown.isVisible());
            shown.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("123"));
            QTest::mouseClick(shown.findChild<QPushButton*>(), Qt::LeftButton);
        };
        QCOMPARE(execDialog(dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QCOMPARE(capture.dialogs, QStringList{QStringLiteral("TForm19")});
        QVERIFY(!dialog.isVisible());
    }

    void dialogLeftOpenIsRejected() {
        MessageCapture capture;
        QDialog dialog;
        QCOMPARE(execDialog(dialog), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

    void plainAndErrorBoxesCarryTheProgramTitle() {
        setProgramTitle(QStringLiteral("Venkor进销存管理系统"));
        MessageCapture capture;
        plainBox(QStringLiteral("请先关闭进货单,再打开销售单"));
        errorBox(QStringLiteral("转换失败"));
        setProgramTitle(QString());
        QCOMPARE(capture.shown.size(), 2);
        QCOMPARE(capture.shown[0].title, QStringLiteral("Venkor进销存管理系统"));
        QCOMPARE(capture.shown[1].title, QStringLiteral("Venkor进销存管理系统"));
        QCOMPARE(programTitle(), QGuiApplication::applicationDisplayName());
    }

    // The real box: wide enough for its whole title, also once it has settled on the screen (the box
    // sizes itself anew on each layout request), framed by a line of its own (a display without a window
    // manager gives it none), and placed explicitly in the middle of its window or, with none shown, of
    // the screen. The offscreen platform frames its windows as a window manager does: no caption of its own.
    void realBoxShowsWholeTitleWhereSeen_data() {
        QTest::addColumn<bool>("overWindow");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("no window yet")
            << false << QStringLiteral("单位名不能相同!") << QStringLiteral("提示信息");
        QTest::newRow("over its window")
            << true << QStringLiteral("单位名不能相同!") << QStringLiteral("提示信息");
        QTest::newRow("short text, long title")
            << true << QStringLiteral("开钱箱失败") << QStringLiteral("Venkor进销存管理系统(前台)");
    }
    void realBoxShowsWholeTitleWhereSeen() {
        QFETCH(bool, overWindow);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QWidget window;
        window.setGeometry(40, 60, 500, 400);
        if (overWindow) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        QRect shown;
        bool moved = false;
        QList<QRgb> edges;
        QRgb frame = 0;
        bool ownCaption = true;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (QTest::qWaitForWindowExposed(box)) {
                    // What its activation asks of it (the default button's look changes) on a display
                    // where it is activated.
                    QCoreApplication::postEvent(box, new QEvent(QEvent::LayoutRequest));
                    QCoreApplication::sendPostedEvents();
                    shown = box->frameGeometry();
                    moved = box->testAttribute(Qt::WA_Moved);
                    const QImage picture = box->grab().toImage();
                    for (const QPoint& at : {QPoint(0, picture.height() / 2), QPoint(picture.width() - 1, 1),
                                             QPoint(picture.width() / 2, picture.height() - 1)})
                        edges << picture.pixel(at);
                    frame = box->palette().color(QPalette::Shadow).rgb();
                    ownCaption = box->findChild<QObject*>(QStringLiteral("Caption"));
                }
                box->done(0);
            }
        });
        informationBox(text, title, overWindow ? &window : nullptr);
        QVERIFY(!shown.isEmpty());
        QVERIFY(moved); // a position of its own, which the window manager keeps
        QCOMPARE(edges, QList<QRgb>(3, frame));
        QVERIFY(!ownCaption);
        QVERIFY2(shown.width() >= LeastWidthForTitle(title),
                 qPrintable(QStringLiteral("%1 < %2").arg(shown.width()).arg(LeastWidthForTitle(title))));
        const QPoint centre = overWindow ? window.frameGeometry().center()
                                         : QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((shown.center() - centre).manhattanLength() <= 40,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                .arg(shown.center().x())
                                .arg(shown.center().y())
                                .arg(centre.x())
                                .arg(centre.y())));
    }

    // After a box or a dialog the MDI child that had the focus is the active one again, and the focus
    // is back in its control, or in the nearest parent when the control went away meanwhile.
    void focusReturnsToTheWindowThatHadIt_data() {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("controlGone");
        QTest::newRow("box, control kept") << false << false;
        QTest::newRow("box, control gone") << false << true;
        QTest::newRow("dialog, control kept") << true << false;
        QTest::newRow("dialog, control gone") << true << true;
    }
    void focusReturnsToTheWindowThatHadIt() {
        QFETCH(bool, dialog);
        QFETCH(bool, controlGone);
        QMdiArea area;
        auto* navigation = new QPushButton(QStringLiteral("图形导航"));
        QMdiSubWindow* first = area.addSubWindow(navigation);
        auto* list = new QWidget;
        auto* grid = new QWidget(list);
        grid->setFocusPolicy(Qt::StrongFocus);
        QPointer<QLineEdit> editor = new QLineEdit(grid); // a cell editor
        QMdiSubWindow* second = area.addSubWindow(list);
        area.resize(800, 600);
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        area.setActiveSubWindow(second);
        editor->setFocus();
        QCOMPARE(QApplication::focusWidget(), editor.data());

        ActivationThief thief;
        thief.steal = [&] {
            area.setActiveSubWindow(first);
            navigation->setFocus();
            if (controlGone)
                delete editor;
        };
        MessagePresenter* previous = setMessagePresenter(&thief);
        QDialog box;
        if (dialog)
            execDialog(box);
        else
            errorBox(QStringLiteral("“abc”不是有效的数字"));
        setMessagePresenter(previous);

        QCOMPARE(area.activeSubWindow(), second);
        QCOMPARE(QApplication::focusWidget(), controlGone ? grid : static_cast<QWidget*>(editor.data()));
    }

    // The child that had the focus throws as it is activated again after the box (its activation reads from
    // a server that has gone): the error goes no further than the focus given back, which runs in a
    // destructor; it is said after the box, once, and not at all when the box said the same words.
    void errorWhileTheFocusGoesBackIsSaidAfterTheBox_data() {
        QTest::addColumn<QString>("error");
        QTest::newRow("other words") << QStringLiteral("与数据服务器的连接已断开");
        QTest::newRow("the box's words") << QStringLiteral("保存失败");
    }
    void errorWhileTheFocusGoesBackIsSaidAfterTheBox() {
        QFETCH(QString, error);
        QMdiArea area;
        auto* navigation = new QPushButton(QStringLiteral("图形导航"));
        QMdiSubWindow* first = area.addSubWindow(navigation);
        auto* bill = new QLineEdit;
        QMdiSubWindow* second = area.addSubWindow(bill);
        area.resize(800, 600);
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        area.setActiveSubWindow(second);
        bill->setFocus();
        connect(second, &QMdiSubWindow::aboutToActivate, [&] { throw DataError(error); });

        ActivationThief thief;
        thief.steal = [&] { area.setActiveSubWindow(first); };
        MessagePresenter* previous = setMessagePresenter(&thief);
        const auto restore = qScopeGuard([&] { setMessagePresenter(previous); });
        errorBox(QStringLiteral("保存失败"));
        QCOMPARE(thief.texts, QStringList{QStringLiteral("保存失败")});
        const QStringList said{QStringLiteral("保存失败"), error};
        if (error == said.first()) {
            QTest::qWait(100);
            QCOMPARE(thief.texts, QStringList{error});
        } else {
            QTRY_COMPARE(thief.texts, said);
            QTest::qWait(100); // each box activates the child again, which fails with the words just said
            QCOMPARE(thief.texts, said);
        }
    }

    void uncaughtErrorInASlotShowsTheErrorBox_data() {
        QTest::addColumn<bool>("dataError");
        QTest::newRow("DataError") << true;
        QTest::newRow("std::exception") << false;
    }
    void uncaughtErrorInASlotShowsTheErrorBox() {
        QFETCH(bool, dataError);
        MessageCapture capture;
        QPushButton button(QStringLiteral("保存"));
        QStringList steps;
        connect(&button, &QPushButton::clicked, [&] {
            steps << QStringLiteral("first");
            if (dataError)
                throw DataError(QStringLiteral("违反了 PRIMARY KEY 约束"));
            throw std::runtime_error("转换失败");
            steps << QStringLiteral("second");
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(steps, QStringList{QStringLiteral("first")});
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().kind, MessageKind::Error);
        QCOMPARE(capture.last().text,
                 dataError ? QStringLiteral("违反了 PRIMARY KEY 约束") : QStringLiteral("转换失败"));
        // The loop goes on: the next click runs the handler again.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(steps.size(), 2);
    }
};

KV_WINDOW_TEST(TstMessages)
#include "tst_messages.moc"
