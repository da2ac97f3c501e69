/*
 * Runs window tests on the platform's small UI helpers by building real widgets, showing them and
 * waiting for activation where focus or key delivery matters, driving them with QTest events and
 * checking what each helper left behind. PreviewWindow serves both key preview slots, and its two
 * lists keep, in arrival order, what each of the two callbacks saw. MessageCapture stands in for
 * the box presenter for the life of a slot, so an error that a helper reports is recorded rather
 * than shown, and its shown list can be counted.
 */
#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/fonts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagecapture.h"
#include "platform/ui/pairgrid.h"
#include "platform/ui/picklist.h"
#include "platform/ui/programicon.h"
#include "platform/ui/waitcursor.h"
#include "tests/runner/windowtest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

using namespace Platform;

// A window with two inputs whose key preview records what it sees and swallows X.
struct PreviewWindow : QWidget {
    QLineEdit* edit1 = new QLineEdit(this);
    QLineEdit* edit2 = new QLineEdit(this);
    // Key codes seen by the first callback, in arrival order, including keys the line edit then
    // ignores.
    QList<int> downs;
    // Text of each key that reached the second callback; a key the first callback took never
    // arrives here.
    QStringList presses;
    PreviewWindow() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit1);
        layout->addWidget(edit2);
        // The result is not kept: the test reaches the preview only through the two callbacks it
        // calls.
        new KeyPreview(
            this,
            [this](QKeyEvent& key) {
                downs << key.key();
                // Returning true takes the key: the test expects neither the second callback nor
                // the focused line edit to see X afterwards.
                return key.key() == Qt::Key_X;
            },
            [this](QKeyEvent& key) {
                presses << key.text();
                // Returning false lets every key that reaches this callback go on to the control.
                return false;
            });
    }
};

class TstHelpers : public QObject {
    Q_OBJECT
private slots:
    // The application object gives every window the programs' own icon, MDI children included, so the
    // toolkit's logo shows nowhere.
    void everyWindowShowsTheProgramIcon() {
        // Reference picture at 32 pixels; each icon below is converted to its format so that
        // pixels, not image formats, are compared.
        const QImage ours = ProgramIconPixmap(32).toImage();
        QMdiArea area;
        QMdiSubWindow* child = area.addSubWindow(new QWidget);
        // Three sources are checked: the application default, the MDI area's own icon and the
        // sub-window frame's.
        for (const QIcon& icon : {QApplication::windowIcon(), area.windowIcon(), child->windowIcon()})
            QCOMPARE(icon.pixmap(32).toImage().convertToFormat(ours.format()), ours);
    }

    void keyPreviewSeesKeysBeforeTheControl() {
        PreviewWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus is in the second input, so the keys go to a control rather than straight to the
        // window.
        window.edit2->setFocus();
        QTest::keyClick(window.edit2, Qt::Key_A);
        QTest::keyClick(window.edit2, Qt::Key_X);
        QTest::keyClick(window.edit2, Qt::Key_F2);
        QTest::keyClick(window.edit2, Qt::Key_Return);
        // F2 and Enter are ignored by the line edit and travel on to the window: still seen once.
        QCOMPARE(window.downs, (QList<int>{Qt::Key_A, Qt::Key_X, Qt::Key_F2, Qt::Key_Return}));
        // X was taken by the window: neither its key press nor the control saw it.
        QCOMPARE(window.presses, (QStringList{QStringLiteral("a"), QStringLiteral("\r")}));
        QCOMPARE(window.edit2->text(), QStringLiteral("a"));
    }

    void keyPreviewIgnoresDialogsOverTheWindow() {
        PreviewWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The dialog is parented to the preview window, yet its keys must not reach the preview:
        // downs stays empty and the dialog's edit gets the b.
        QDialog dialog(&window);
        auto* edit = new QLineEdit(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_B);
        QVERIFY(window.downs.isEmpty());
        QCOMPARE(edit->text(), QStringLiteral("b"));
    }

    void sendPickKeyOpensAndClosesTheFocusedList() {
        QWidget window;
        auto* combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("是"), QStringLiteral("否")});
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
        // sendPickKey takes no widget and acts on what has the focus, hence setFocus first; true
        // opens the list, false closes it.
        sendPickKey(true);
        QTRY_VERIFY(combo->view()->isVisible());
        sendPickKey(false);
        QTRY_VERIFY(!combo->view()->isVisible());
        // Closing with false leaves the current item where it was, on the first one.
        QCOMPARE(combo->currentText(), QStringLiteral("是"));
    }

    void waitCursorIsRestoredAfterAnError() {
        try {
            // The throw ends this scope, so the destructor must lift the override cursor during
            // unwinding.
            WaitCursor wait;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            throw std::runtime_error("查询失败");
        } catch (const std::exception&) {
        }
        // Null means no override cursor is left stacked by the WaitCursor.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void closeWindowTakesAnMdiChildsFrameAlong() {
        QMdiArea area;
        auto* child = new QWidget;
        // Both child and frame delete on close, so a closed frame shows up as the QPointer going
        // null.
        child->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMdiSubWindow> frame = area.addSubWindow(child);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        frame->show();
        // Called with the child, not its frame: the frame must go too, leaving the area with no
        // sub-windows.
        closeWindow(*child);
        QTRY_VERIFY(!frame);
        QVERIFY(area.subWindowList().isEmpty());

        // A window outside any MDI area: only that it is hidden afterwards is checked.
        QWidget alone;
        alone.show();
        closeWindow(alone);
        QVERIFY(!alone.isVisible());
    }

    // An MDI child whose activation fails (it reads from a server that has gone) stays as the active child,
    // and the error box says why once the activation is done, once while its activations go on failing;
    // after one that succeeds, the next failure is said again.
    void failedActivationIsSaidOnce() {
        MessageCapture capture;
        QMdiArea area;
        auto* navigation = new QWidget;
        QMdiSubWindow* first = area.addSubWindow(navigation);
        auto* bill = new QWidget;
        bool failing = true;
        int activations = 0;
        // Counts every activation and throws while failing is true; the helper must catch the
        // throw, keep the child active and report the error.
        OnMdiActivate(bill, [&] {
            ++activations;
            if (failing)
                throw DataError(QStringLiteral("与数据服务器的连接已断开"));
        });
        QMdiSubWindow* second = area.addSubWindow(bill);
        area.resize(800, 600);
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        // True when the child is active after the call, i.e. a throwing activation did not undo
        // the switch.
        const auto visit = [&](QMdiSubWindow* child) {
            area.setActiveSubWindow(child);
            return area.activeSubWindow() == child;
        };
        // Three round trips give at least three failed activations of bill, yet only one box is
        // expected.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(visit(first));
            QVERIFY(visit(second));
        }
        // Polled, because the box is said after the activation has finished, not inside it.
        QTRY_COMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().kind, MessageKind::Error);
        QCOMPARE(capture.last().text, QStringLiteral("与数据服务器的连接已断开"));
        QVERIFY(activations >= 3);
        // Waits so that any late box from the repeated failures would have been recorded.
        QTest::qWait(100);
        QCOMPARE(capture.shown.size(), 1);

        // One successful activation in between resets the once rule, so the next failure is said
        // again and the count reaches 2.
        failing = false;
        QVERIFY(visit(first));
        QVERIFY(visit(second));
        failing = true;
        QVERIFY(visit(first));
        QVERIFY(visit(second));
        QTRY_COMPARE(capture.shown.size(), 2);
    }

    void datesAndTimesUseTheProgramsFormats() {
        // Day 5 and month 1 check zero padding; hour 14 checks a 24-hour clock.
        const QDateTime moment(QDate(2010, 1, 5), QTime(14, 30, 0));
        QCOMPARE(dateText(moment.date()), QStringLiteral("2010-01-05"));
        QCOMPARE(timeText(moment.time()), QStringLiteral("14:30:00"));
        QCOMPARE(dateTimeText(moment), QStringLiteral("2010-01-05 14:30:00"));
    }

    // Pairs fill a row left to right, then the next; a control alone leaves its label column empty.
    void pairGridLaysPairsAcrossThenDown() {
        QWidget owner;
        // Two pairs per row, so a row spans columns 0 to 3; labels made from text get the right
        // alignment.
        PairGrid grid(new QGridLayout(&owner), &owner, 2, Qt::AlignRight);
        QLineEdit first, second, third, alone;
        QLabel button;
        grid.add(QStringLiteral("甲"), &first);
        // A widget given in place of label text takes the label column as it is.
        grid.add(&button, &second);
        // skip(1) leaves one whole pair empty: row 1, columns 0 and 1.
        grid.skip(1);
        grid.add(QStringLiteral("丙"), &third);
        // A control alone takes the control column of the next pair, row 2 column 1, leaving
        // column 0 empty.
        grid.addControl(&alone);
        QGridLayout* layout = grid.layout();
        QCOMPARE(owner.layout(), layout);
        auto at = [layout](int row, int column) {
            QLayoutItem* item = layout->itemAtPosition(row, column);
            // Null for an empty cell, so empty positions can be compared without dereferencing a
            // missing item.
            return item ? item->widget() : nullptr;
        };
        QCOMPARE(qobject_cast<QLabel*>(at(0, 0))->text(), QStringLiteral("甲"));
        QCOMPARE(layout->itemAtPosition(0, 0)->alignment(), Qt::AlignRight);
        QCOMPARE(at(0, 1), &first);
        QCOMPARE(at(0, 2), &button);
        QCOMPARE(at(0, 3), &second);
        QVERIFY(!at(1, 0) && !at(1, 1));
        QCOMPARE(qobject_cast<QLabel*>(at(1, 2))->text(), QStringLiteral("丙"));
        QCOMPARE(at(1, 3), &third);
        QVERIFY(!at(2, 0));
        QCOMPARE(at(2, 1), &alone);
    }

    void missingWindowFontsFallBackToAChineseFont() {
        // Empty when no Chinese font was found, in which case the slot is skipped rather than
        // failed.
        const QString fallback = installFontFallbacks();
        if (fallback.isEmpty())
            QSKIP("no Chinese font installed");
        // The family asked for must resolve to one that the font database lists for Simplified
        // Chinese.
        QFont songti(QStringLiteral("宋体"));
        songti.setPixelSize(13);
        QVERIFY(
            QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(QFontInfo(songti).family()));
        // The resolved font must also carry the glyph itself, not only be listed.
        QVERIFY(QFontMetrics(songti).inFont(QChar(0x5B8B))); // 宋
    }
};

KV_WINDOW_TEST(TstHelpers)
#include "tst_helpers.moc"
