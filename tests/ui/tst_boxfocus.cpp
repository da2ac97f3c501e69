// Boxes over an MDI frame on an X display without a window manager (Xvfb), closed by the X server's own
// mouse and keyboard: a box over a bill's grid gives the bill back, in front of the navigation child whose
// button comes first in the frame, with the focus in the grid, however the box is closed; a window that
// the code opens right after a box stays in front. A picture of the screen is kept after each case
// (build/screens/boxfocus/). Skipped without Xvfb.

#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "tests/runner/testentry.h"
#include "tests/support/baredisplay/baredisplay.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Platform;
using namespace TestSupport;
using namespace Qt::StringLiterals;

namespace {

// The back office in small: the navigation child first, then a bill whose grid always shows its editor.
struct Frame {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    QToolButton* navigationButton = new QToolButton;
    QMdiSubWindow* navigation = nullptr;
    ClientDataSet lines;
    DBGrid* grid = nullptr;
    QMdiSubWindow* bill = nullptr;

    Frame() {
        main.setCentralWidget(area);
        main.setGeometry(0, 0, 800, 600);
        auto* navigationWindow = new QWidget;
        navigationButton->setText(u"单据查询"_s);
        (new QVBoxLayout(navigationWindow))->addWidget(navigationButton);
        navigation = area->addSubWindow(navigationWindow);
        navigation->showMaximized();

        lines.AddField(u"收款项目"_s, FieldType::Text, 20);
        lines.AddField(u"金额"_s, FieldType::Float);
        lines.AddField(u"备注"_s, FieldType::Text, 40);
        lines.CreateDataSet();
        lines.Append();
        auto* billWindow = new QWidget;
        grid = new DBGrid(billWindow);
        grid->setDataSet(&lines);
        grid->setAlwaysShowEditor(true);
        (new QVBoxLayout(billWindow))->addWidget(grid);
        bill = area->addSubWindow(billWindow);
        bill->showMaximized();
        main.show();
    }

    bool gridHasFocus() const {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == grid || grid->isAncestorOf(focus));
    }
};

// Closes the next box, once it is active, with the X server's mouse on its button or with its Enter.
void closeTheNextBox(QObject* context, bool withTheMouse, bool& closed) {
    QTimer::singleShot(0, context, [withTheMouse, &closed] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        const QScopeGuard close([box] { box->close(); }); // when a check fails
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTRY_COMPARE(keyboardFocus(), xcb_window_t(box->winId()));
        if (withTheMouse) {
            QAbstractButton* ok = box->buttons().value(0);
            QVERIFY(ok);
            clickOnTheScreen(ok->mapToGlobal(ok->rect().center()));
        } else {
            pressOnTheKeyboard(kReturnKey);
        }
        QTRY_VERIFY(!box->isVisible());
        closed = true;
    });
}

// The screen as it stands, for a person to look at.
void keepPicture(const QString& name) {
    keepScreenPicture(QStringLiteral(KV_SCREENS_DIR) + u"/boxfocus"_s, name);
}

} // namespace

class TestBoxFocus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { KV_SKIP_WITHOUT_BARE_DISPLAY(); }

    // A number the field refuses, left with Tab: the error box comes while the cell's editor closes, and
    // the frame is active again only after the editor went, a moment after the box.
    void billInFrontAfterAnErrorInACell_data() {
        QTest::addColumn<bool>("withTheMouse");
        QTest::newRow("closed with the mouse") << true;
        QTest::newRow("closed with Enter") << false;
    }
    void billInFrontAfterAnErrorInACell() {
        QFETCH(bool, withTheMouse);
        Frame frame;
        QVERIFY(QTest::qWaitForWindowActive(&frame.main));
        QCOMPARE(frame.area->activeSubWindow(), frame.bill);
        frame.grid->setFocus();
        frame.grid->setCurrentIndex(frame.grid->model()->index(0, frame.grid->columnOfField(u"金额"_s)));
        QTest::keyClicks(frame.grid, u"3"_s);
        QVERIFY(frame.grid->currentEditor());
        QTest::keyClicks(frame.grid->currentEditor(), u"x0"_s);
        bool closed = false;
        closeTheNextBox(this, withTheMouse, closed);
        QTest::keyClick(frame.grid->currentEditor(), Qt::Key_Tab);
        QVERIFY(closed);
        QTRY_COMPARE(keyboardFocus(), xcb_window_t(frame.main.winId()));
        QTRY_VERIFY(frame.main.isActiveWindow());
        QTest::qWait(200); // what the frame does once it is active
        QCOMPARE(frame.area->activeSubWindow(), frame.bill);
        QVERIFY2(frame.gridHasFocus(), QApplication::focusWidget()
                                           ? QApplication::focusWidget()->metaObject()->className()
                                           : "no focus");
        keepPicture(QString::fromLatin1(QTest::currentDataTag()));
    }

    // The code that asked opens a window as soon as the box goes: that one stays in front, with the focus.
    void windowOpenedAfterABoxStaysInFront() {
        Frame frame;
        QVERIFY(QTest::qWaitForWindowActive(&frame.main));
        frame.grid->setFocus();
        frame.grid->openEditor();
        QVERIFY(frame.gridHasFocus());
        bool closed = false;
        closeTheNextBox(this, true, closed);
        informationBox(u"已保存"_s);
        QVERIFY(closed);
        auto* opened = new QLineEdit;
        QMdiSubWindow* window = frame.area->addSubWindow(opened);
        window->show();
        opened->setFocus();
        QTRY_VERIFY(frame.main.isActiveWindow());
        QTest::qWait(200);
        QCOMPARE(frame.area->activeSubWindow(), window);
        QCOMPARE(QApplication::focusWidget(), opened);
        keepPicture(u"window opened after a box"_s);
    }
};

KV_BARE_DISPLAY_TEST(TestBoxFocus, u"1024x768"_s)

#include "tst_boxfocus.moc"
