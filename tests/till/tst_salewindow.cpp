// The sale window: its two modes, the key map driven with keys, the line arithmetic and the totals, the
// reset when the customer changes, Enter after a save, 新单 and 关闭 over an unsaved sale, the warehouse
// list and the settings kept at closing, the tint of the lines, a screenshot with two lines, and the window
// on a till's screen of 800 × 600.

#include "platform/dataset/clientdataset.h"
#include "platform/ui/colors.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "platform/ui/textfit.h"
#include "tests/runner/windowtest.h"
#include "tests/support/testfiles.h"
#include "tests/till/salesession.h"
#include "till/core/tillconfig.h"
#include "till/core/unsavedsale.h"
#include "till/poskaidan.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QTest>

using namespace Tolvin;
using namespace Platform;

namespace {

// One sale line as the tests give it; quantity defaults to 1, and discount and points to 0, so a
// brace list may stop after the price. The tests' own figures treat the discount as a percentage
// of the amount, with 90 paying 90 of every 100.
struct Line {
    QString code;
    QString name;
    QString unit;
    double quantity = 1;
    double price = 0;
    double discount = 0;
    int points = 0;
};

// A line with the values the line add would write.
void addLine(TForm9& window, const Line& line) {
    // The sale's lines go straight into the window's line dataset, bypassing the code box, so no
    // goods lookup or scan handling runs.
    ClientDataSet& lines = *window.ClientDataSet1;
    lines.Append();
    // The unit before the name: these goods are not in the shop, so no unit lookup may run.
    lines.FieldByName(u"单位"_qs)->SetAsString(line.unit);
    lines.FieldByName(u"编号"_qs)->SetAsString(line.code);
    lines.FieldByName(u"名称"_qs)->SetAsString(line.name);
    lines.FieldByName(u"领取数量"_qs)->SetAsFloat(line.quantity);
    lines.FieldByName(u"单价"_qs)->SetAsFloat(line.price);
    // A zero discount is left unwritten, so the field keeps whatever the dataset gives a new
    // record; only a non-zero value overrides it.
    if (line.discount != 0)
        lines.FieldByName(u"折扣"_qs)->SetAsFloat(line.discount);
    // Posting the record is what the totals react to: the tests read Edit4, Edit6 and Button11
    // right after addLine without any other step.
    lines.FieldByName(u"积分"_qs)->SetAsInteger(line.points);
    lines.Post();
}

// 新单 or 关闭 as the cashier gives it: by mouse, by its key (Space on the focused button), or the window's
// own close (its title bar).
void dropSale(TForm9& window, const QString& path) {
    // Any path starting with 新单 uses SpeedButton5, and every other path uses SpeedButton4,
    // including "window close", which never reaches the button.
    QToolButton* button = path.startsWith(u"新单"_qs) ? window.SpeedButton5 : window.SpeedButton4;
    // Paths ending in neither "key" nor "click" fall through to close(), so "window close"
    // exercises the window's own close handling.
    if (path.endsWith(u"key"_qs)) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    } else if (path.endsWith(u"click"_qs)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        window.close();
    }
}

// Each way the cashier can drop or close a sale; the unsaved-sale test crosses every one with both
// answers, giving ten rows.
QStringList dropPaths() {
    return {u"新单 click"_qs, u"新单 key"_qs, u"关闭 click"_qs, u"关闭 key"_qs, u"window close"_qs};
}

// The bill number's date prefix, in the yyyyMMdd form the expected numbers are built from.
QString today() {
    return QDate::currentDate().toString(u"yyyyMMdd"_qs);
}

} // namespace

// Shares one SaleSession across all tests, made in initTestCase and released in cleanupTestCase.
// Each test opens its own window through openWindow, and the returned owner destroys it when the
// test function returns.
class TestSaleWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TillTest::SaleSession> m_session;

    // Defaults to a sale; pass ReturnMode for a return window.
    std::unique_ptr<TForm9> openWindow(int mode = SaleMode) { return m_session->openSaleWindow(mode); }

private slots:
    // The two counters set here drive the bill numbers expected in customerChangeStartsANewSale:
    // 41 gives sale number SX00042 and 7 gives ST00008. The customer 王五 with 客户单号 6 is why that
    // test expects 7 in Edit8.
    void initTestCase() {
        m_session = std::make_unique<TillTest::SaleSession>();
        QVERIFY(m_session->ready());
        // The customer test sets these counters to 99999 and resets them to 41 and 7 when it ends;
        // a failure between those steps leaves the large values in place.
        QVERIFY(m_session->server().exec(u"update baobiao set i14 = 41, i15 = 7"_qs));
        QVERIFY(m_session->server().exec(
            u"insert into neibuzenyuan (编号, 姓名, 客户单号) values ('k1', '王五', 6)"_qs));
    }
    // Deleting the till's settings file before every test means no warehouse or width kept by an
    // earlier test carries over; the warehouse test's "nothing kept yet" relies on this.
    void init() { QFile::remove(TillIniPath()); }
    void cleanupTestCase() { m_session.reset(); }

    void modes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("quantityTitle");
        QTest::addColumn<QString>("takenLabel");
        QTest::addColumn<QString>("dueLabel");
        QTest::newRow("sale") << int(SaleMode) << u"Pos销售"_qs << u"销售数量"_qs << u"实收金额"_qs
                              << u"应收金额"_qs;
        QTest::newRow("return") << int(ReturnMode) << u"Pos退货"_qs << u"销退数量"_qs << u"实付金额"_qs
                                << u"应付金额"_qs;
    }
    // Checks everything that differs between sale and return, and the state common to both. Return
    // mode hides the tender boxes and makes the amount box Edit7 writable, since no tender step
    // fills it.
    void modes() {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, quantityTitle);
        QFETCH(QString, takenLabel);
        QFETCH(QString, dueLabel);
        auto window = openWindow(mode);
        const bool isReturn = mode == ReturnMode;
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->Label7->text(), takenLabel);
        QCOMPARE(window->Label5->text(), dueLabel);
        QCOMPARE(window->SpeedButton9->text(), u"客户"_qs);
        // Reads header titles through the grid's model, so the check covers what the grid shows
        // rather than the dataset's field names; only the quantity title changes with the mode.
        QStringList titles;
        for (int column = 0; column < window->DBGrid1->model()->columnCount(); ++column)
            titles << window->DBGrid1->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{u"编号"_qs, u"名称"_qs, u"单位"_qs, quantityTitle, u"单价"_qs,
                                      u"金额"_qs, u"备注"_qs}));
        for (QWidget* tender :
             {static_cast<QWidget*>(window->Edit13), static_cast<QWidget*>(window->Edit14),
              static_cast<QWidget*>(window->Label13), static_cast<QWidget*>(window->Label14)})
            QCOMPARE(tender->isVisible(), !isReturn);
        QCOMPARE(window->Edit7->isReadOnly(), !isReturn);
        QVERIFY(!window->Edit5->isVisible());
        QCOMPARE(window->DateTimePicker1->date(), QDate::currentDate());
        QVERIFY(window->Edit10->hasFocus());
        QVERIFY(window->ClientDataSet1->Active());
        // Both datasets must be open and empty at start: open so lines can be appended without
        // opening them first, empty so no earlier sale leaks in.
        QVERIFY(window->ClientDataSet1->IsEmpty());
        QVERIFY(window->ClientDataSet19->Active());
        QVERIFY(window->ClientDataSet19->IsEmpty()); // no member level until a card is read
    }

    void keysMoveTheFocus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("target");
        QTest::newRow("F2 code box") << int(Qt::Key_F2) << int(Qt::NoModifier) << u"Edit10"_qs;
        QTest::newRow("F3 card box") << int(Qt::Key_F3) << int(Qt::NoModifier) << u"Edit9"_qs;
        QTest::newRow("F4 tender") << int(Qt::Key_F4) << int(Qt::NoModifier) << u"Edit13"_qs;
        QTest::newRow("F12 search") << int(Qt::Key_F12) << int(Qt::NoModifier) << u"Edit3"_qs;
        // The modifier rows show that Ctrl and Shift do not change where F12 and F3 lead.
        QTest::newRow("Ctrl+F12 as well") << int(Qt::Key_F12) << int(Qt::ControlModifier) << u"Edit3"_qs;
        QTest::newRow("Shift+F3 as well") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << u"Edit9"_qs;
    }
    // Each key is tried from three kinds of control (a line edit, the grid and the amount box), so
    // the map is shown to work from any of them. Focus is re-read from the application each time,
    // because the key goes to whatever holds it.
    void keysMoveTheFocus() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, target);
        auto window = openWindow(SaleMode);
        for (QWidget* start : {static_cast<QWidget*>(window->Edit2), static_cast<QWidget*>(window->DBGrid1),
                               static_cast<QWidget*>(window->Edit7)}) {
            start->setFocus();
            // The key is sent to the focused widget, as a real keyboard would send it, not to the
            // start control or the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(QApplication::focusWidget()->objectName(), target);
        }
    }

    // F2, F3 and F12 select what their box holds, so that the code, card or search typed or scanned next
    // replaces it: a refused code left there had the next scan appended to it and refused in turn.
    void focusKeysSelectWhatTheBoxHolds_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("held");
        QTest::newRow("F2 code box") << int(Qt::Key_F2) << u"Edit10"_qs << u"G002XJ"_qs;
        QTest::newRow("F3 card box") << int(Qt::Key_F3) << u"Edit9"_qs << u"8002"_qs;
        QTest::newRow("F12 search") << int(Qt::Key_F12) << u"Edit3"_qs << u"NN"_qs;
    }
    void focusKeysSelectWhatTheBoxHolds() {
        QFETCH(int, key);
        QFETCH(QString, box);
        QFETCH(QString, held);
        auto window = openWindow(SaleMode);
        auto* edit = window->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        {
            // Blocking the box's signals keeps its text-changed handling (code, card or search
            // lookup) from running on the planted value.
            const QSignalBlocker quiet(edit);
            edit->setText(held);
        }
        window->Edit2->setFocus();
        // Pressed from Edit2, so the box gains focus only through the key; selectedText then
        // proves the key selected the whole text rather than only moving the focus there.
        QTest::keyClick(window->Edit2, Qt::Key(key));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), held);
        // Cleared under a blocker too, so destroying the window triggers no lookup on the leftover
        // text.
        const QSignalBlocker quiet(edit);
        edit->clear();
    }

    void mappedKeysAreTakenFromTheControl() {
        auto window = openWindow(SaleMode);
        // Captures any message a mapped key might raise, so none of them can block the test
        // waiting for an answer.
        MessageCapture capture;
        window->Edit10->setText(u"6901"_qs);
        window->Edit10->setFocus();
        // A cursor in the middle, at 2, so a Home or End that reached the box would visibly move
        // it to 0 or 4.
        window->Edit10->setCursorPosition(2);
        // Home and End move no cursor; Page Up, Page Down, F5, F6, F11 reach no control either.
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F5,
                            Qt::Key_F6, Qt::Key_F11})
            QTest::keyClick(window->Edit10, key);
        QCOMPARE(window->Edit10->cursorPosition(), 2);
        QCOMPARE(window->Edit10->text(), u"6901"_qs);
        // The window still being open shows that none of these keys closed it.
        QVERIFY(window->isVisible());
        // Keys outside the map stay the control's.
        QTest::keyClick(window->Edit10, Qt::Key_Left);
        // Left is unmapped, so the edit moves its cursor from 2 to 1, which shows that the earlier
        // keys were taken by the map and not lost.
        QCOMPARE(window->Edit10->cursorPosition(), 1);
        QTest::keyClick(window->Edit10, Qt::Key_Escape); // no cancel command
        QVERIFY(window->isVisible());
    }

    void f8DeletesTheCurrentLineAfterAsking_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("linesLeft");
        QTest::newRow("yes") << int(IdYes) << 1;
        QTest::newRow("no") << int(IdNo) << 2;
    }
    // Two lines, the first current. Yes deletes 可乐, leaving 雪碧 current with quantity 2.00; no
    // keeps both, with 1 + 2 = 3.00 in Edit4, which these checks show to be the quantity total.
    void f8DeletesTheCurrentLineAfterAsking() {
        QFETCH(int, answer);
        QFETCH(int, linesLeft);
        auto window = openWindow(SaleMode);
        addLine(*window, {u"01"_qs, u"可乐"_qs, u"瓶"_qs, 1, 3});
        addLine(*window, {u"02"_qs, u"雪碧"_qs, u"瓶"_qs, 2, 3});
        window->ClientDataSet1->First();
        MessageCapture capture;
        // The queued answer is what the captured confirmation returns, standing in for the
        // cashier's click.
        capture.answers << answer;
        QTest::keyClick(window->Edit10, Qt::Key_F8);
        QCOMPARE(capture.texts(), QStringList{u"确实要删除此记录吗?"_qs});
        QCOMPARE(capture.last().flags, 36);
        QCOMPARE(window->ClientDataSet1->RecordCount(), linesLeft);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"名称"_qs)->AsString(),
                 linesLeft == 1 ? u"雪碧"_qs : u"可乐"_qs);
        QCOMPARE(window->Edit4->text(), linesLeft == 1 ? u"2.00"_qs : u"3.00"_qs); // the totals follow
    }

    void f8OnAnEmptySaleAsksNothing() {
        auto window = openWindow(SaleMode);
        MessageCapture capture;
        QTest::keyClick(window->Edit10, Qt::Key_F8);
        // No confirmation is shown when there is no line to delete.
        QVERIFY(capture.shown.isEmpty());
    }

    void f7ShowsNoGiftsInASaleOnly_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("sale") << int(SaleMode) << QStringList{u"该会员没有待赠送礼品。"_qs};
        QTest::newRow("return") << int(ReturnMode) << QStringList();
    }
    // F7 looks for gifts only in a sale: with no member card read it reports that there is nothing
    // to give, and in a return it stays silent.
    void f7ShowsNoGiftsInASaleOnly() {
        QFETCH(int, mode);
        QFETCH(QStringList, messages);
        auto window = openWindow(mode);
        MessageCapture capture;
        QTest::keyClick(window->Edit10, Qt::Key_F7);
        QCOMPARE(capture.texts(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(capture.last().title, u"提示信息"_qs);
            QCOMPARE(capture.last().icon(), int(MbIconInformation));
        }
    }

    void totalsFollowTheLines_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("taken");
        QTest::newRow("sale: the tender step writes the amount taken") << int(SaleMode) << u"0"_qs;
        QTest::newRow("return: the amount paid out follows") << int(ReturnMode) << u"24.30"_qs;
    }
    // Worked numbers: 2 × 10 at 90 gives 18.00, and 1.5 × 4.20 gives 6.30, so Edit6 shows 24.30.
    // Edit4 shows the quantity 2 + 1.5 = 3.50 and Button11 the points, 5.00. Only in a return does
    // Edit7 follow the amount.
    void totalsFollowTheLines() {
        QFETCH(int, mode);
        QFETCH(QString, taken);
        auto window = openWindow(mode);
        addLine(*window, {u"01"_qs, u"可乐"_qs, u"瓶"_qs, 2, 10, 90});      // 18.00
        addLine(*window, {u"02"_qs, u"雪碧"_qs, u"瓶"_qs, 1.5, 4.2, 0, 5}); // 6.30, 5 gift points
        QCOMPARE(window->Edit4->text(), u"3.50"_qs);
        QCOMPARE(window->Edit6->text(), u"24.30"_qs);
        QCOMPARE(window->Button11->text(), u"5.00"_qs);
        QCOMPARE(window->Edit7->text(), taken);
        const int amountColumn = window->DBGrid1->columnOfField(u"金额"_qs);
        QCOMPARE(window->DBGrid1->model()->index(0, amountColumn).data().toString(), u"18.00"_qs);
        // Appending the second line leaves it current, record 2; recomputing the totals walks the
        // lines but must not move the cursor.
        QCOMPARE(window->ClientDataSet1->RecNo(), 2); // the current line stays where it was

        window->ClientDataSet1->First();
        window->ClientDataSet1->Edit();
        // Quantity 1 gives 1 × 10 at 90 = 9.00, plus 6.30 = 15.30, so editing a posted line
        // updates the totals too.
        window->ClientDataSet1->FieldByName(u"领取数量"_qs)->SetAsFloat(1);
        window->ClientDataSet1->Post();
        QCOMPARE(window->Edit6->text(), u"15.30"_qs);

        // Each Delete removes the current record, and the next becomes current, so two calls empty
        // the sale.
        window->ClientDataSet1->Delete();
        window->ClientDataSet1->Delete();
        QCOMPARE(window->Edit4->text(), u"0.00"_qs);
        QCOMPARE(window->Edit6->text(), u"0.00"_qs);
        QCOMPARE(window->Button11->text(), u"0.00"_qs);
        // A nonsense value planted by hand shows that the click recomputes from the lines instead
        // of keeping what the box holds.
        window->Edit4->setText(u"x"_qs);
        QTest::mouseClick(window->Edit4, Qt::LeftButton); // a click recomputes
        QCOMPARE(window->Edit4->text(), u"0.00"_qs);
    }

    void customerChangeStartsANewSale_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("number");
        QTest::newRow("sale") << int(SaleMode) << today() + u"SX00042"_qs;
        QTest::newRow("return") << int(ReturnMode) << today() + u"ST00008"_qs;
    }
    // Changing the customer clears the lines and tender figures and reopens whatever a save
    // disabled. It also draws a new bill number, the date plus the counter from initTestCase plus
    // one, and puts the customer's next 客户单号 in Edit8.
    void customerChangeStartsANewSale() {
        QFETCH(int, mode);
        QFETCH(QString, number);
        auto window = openWindow(mode);
        addLine(*window, {u"01"_qs, u"可乐"_qs, u"瓶"_qs, 2, 3});
        window->Edit13->setText(u"50"_qs);
        window->Edit14->setText(u"44.00"_qs);
        // The state a save leaves behind.
        window->SpeedButton1->setEnabled(false);
        window->Edit3->setEnabled(false);
        window->DBGrid1->setEnabled(false);
        window->ClientDataSet1->DisableControls();

        window->Edit2->setText(u"王五"_qs);
        // Setting the text alone triggers the reset, with no Enter.
        QVERIFY(window->ClientDataSet1->IsEmpty());
        QVERIFY(!window->ClientDataSet1->ControlsDisabled());
        for (QWidget* input :
             {static_cast<QWidget*>(window->SpeedButton1), static_cast<QWidget*>(window->Edit3),
              static_cast<QWidget*>(window->DBGrid1), static_cast<QWidget*>(window->DBGrid2),
              static_cast<QWidget*>(window->Edit7), static_cast<QWidget*>(window->Edit13)})
            QVERIFY(input->isEnabled());
        for (QLineEdit* figure :
             {window->Edit13, window->Edit14, window->Edit7, window->Edit4, window->Edit6})
            QCOMPARE(figure->text(), u"0"_qs);
        // Blue button text on SpeedButton3 is part of the fresh-sale state that the reset
        // restores.
        QCOMPARE(window->SpeedButton3->palette().color(QPalette::ButtonText), QColor(Qt::blue));
        QCOMPARE(window->Edit1->text(), number);
        QCOMPARE(window->Edit8->text(), u"7"_qs);

        // The same text again is no change.
        addLine(*window, {u"01"_qs, u"可乐"_qs, u"瓶"_qs, 1, 3});
        // The same name again leaves the new line in place: only a different text resets.
        window->Edit2->setText(u"王五"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);

        // A customer without a row numbers his bill 1; a click on the number reads the counter afresh.
        window->Edit2->setText(u"零售客户"_qs);
        // 零售客户 has no row in neibuzenyuan, so its bill count starts at 1.
        QCOMPARE(window->Edit8->text(), u"1"_qs);
        QVERIFY(m_session->server().exec(u"update baobiao set i14 = 99999, i15 = 99999"_qs));
        QTest::mouseClick(window->Edit8, Qt::LeftButton);
        // The counters at 99999 give 100000, one digit more than the usual five, so the number
        // grows rather than wrapping or being cut.
        QCOMPARE(window->Edit1->text(), today() + (mode == ReturnMode ? u"ST100000"_qs : u"SX100000"_qs));
        QVERIFY(m_session->server().exec(u"update baobiao set i14 = 41, i15 = 7"_qs));
    }

    // Enter in the code box with lines unsaved keeps everything. Once SpeedButton1 is disabled,
    // which marks a stored sale, Enter from any box starts afresh: default customer, empty card
    // and lines, save re-enabled, focus back on the code box.
    void enterStartsANewSaleOnlyAfterASave() {
        auto window = openWindow(SaleMode);
        window->Edit2->setText(u"王五"_qs);
        addLine(*window, {u"01"_qs, u"可乐"_qs, u"瓶"_qs, 2, 3});
        window->Edit10->setFocus();
        QTest::keyClick(window->Edit10, Qt::Key_Return);
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);

        window->SpeedButton1->setEnabled(false); // saved
        window->Edit3->setFocus();
        QTest::keyClick(window->Edit3, Qt::Key_Return);
        QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
        QCOMPARE(window->Edit9->text(), QString());
        QVERIFY(window->ClientDataSet1->IsEmpty());
        QVERIFY(window->SpeedButton1->isEnabled());
        QVERIFY(window->Edit10->hasFocus());
    }

    // Goods rung up and not stored are the customer's basket: 新单 and 关闭 ask first. No keeps the sale as
    // it was, the code box ready for the next scan; yes drops the lines or closes the window.
    void droppingAnUnsavedSaleAsks_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("answer");
        for (const QString& path : dropPaths()) {
            QTest::addRow("%s, no", qPrintable(path)) << path << int(IdNo);
            QTest::addRow("%s, yes", qPrintable(path)) << path << int(IdYes);
        }
    }
    // Focus is put on Edit3 before dropping, so the focus check after "no" shows that the window
    // moves focus to the code box itself rather than leaving it where it was.
    void droppingAnUnsavedSaleAsks() {
        QFETCH(QString, path);
        QFETCH(int, answer);
        auto window = openWindow(SaleMode);
        window->Edit2->setText(u"王五"_qs);
        addLine(*window, {u"01"_qs, u"可乐"_qs, u"瓶"_qs, 2, 3});
        addLine(*window, {u"02"_qs, u"雪碧"_qs, u"瓶"_qs, 1, 4});
        const QString number = window->Edit1->text();
        window->Edit3->setFocus();
        MessageCapture capture;
        capture.answers << answer;
        dropSale(*window, path);
        QCOMPARE(capture.texts(), QStringList{kDropUnsavedSaleQuestion});
        QCOMPARE(capture.last().flags, int(MbYesNo | MbIconQuestion));
        const bool closing = !path.startsWith(u"新单"_qs);
        // After "no" the whole sale stands: 2 × 3 + 1 × 4 = 10.00, the last appended line current,
        // the same bill number, and save still enabled.
        if (answer == IdNo) {
            QVERIFY(window->isVisible());
            QCOMPARE(window->Edit2->text(), u"王五"_qs);
            QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
            QCOMPARE(window->ClientDataSet1->FieldByName(u"名称"_qs)->AsString(), u"雪碧"_qs);
            QCOMPARE(window->Edit6->text(), u"10.00"_qs);
            QCOMPARE(window->Edit1->text(), number);
            QVERIFY(window->SpeedButton1->isEnabled());
            QVERIFY(window->Edit10->hasFocus());
        } else if (closing) {
            QVERIFY(!window->isVisible());
        } else {
            QVERIFY(window->isVisible());
            QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
            QVERIFY(window->ClientDataSet1->IsEmpty());
        }
    }

    // A sale with nothing to lose goes without a question: empty, blank lines only, stored, or parked.
    void keptOrEmptySalesGoUnasked_data() {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("path");
        for (const QString& sale : {u"empty"_qs, u"blank line"_qs, u"stored"_qs, u"suspended"_qs})
            for (const QString& path : {u"新单 click"_qs, u"关闭 click"_qs, u"window close"_qs})
                QTest::addRow("%s, %s", qPrintable(sale), qPrintable(path)) << sale << path;
    }
    // A blank line has a space for its name and price 0, so it counts as nothing to lose. Page Up
    // parks the sale, which empties the line dataset, and the check at the end of the branch
    // confirms that.
    void keptOrEmptySalesGoUnasked() {
        QFETCH(QString, sale);
        QFETCH(QString, path);
        auto window = openWindow(SaleMode);
        window->Edit2->setText(u"王五"_qs);
        MessageCapture capture;
        if (sale == u"blank line"_qs) {
            addLine(*window, {u"01"_qs, u" "_qs, u"瓶"_qs, 1, 0});
        } else if (sale != u"empty"_qs) {
            addLine(*window, {u"01"_qs, u"可乐"_qs, u"瓶"_qs, 2, 3});
            if (sale == u"stored"_qs)
                window->SpeedButton1->setEnabled(false); // what the save leaves
            else
                QTest::keyClick(window->Edit10, Qt::Key_PageUp);
            QCOMPARE(window->ClientDataSet1->IsEmpty(), sale == u"suspended"_qs);
        }
        dropSale(*window, path);
        // On failure, the message lists every text the window showed, joined by bars.
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        if (path.startsWith(u"新单"_qs)) {
            QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
            QVERIFY(window->ClientDataSet1->IsEmpty());
        } else {
            QVERIFY(!window->isVisible());
        }
    }

    // Settings are written at close and read at open. The second window is opened after the first
    // closes, so it can only get 门店 from the kept value.
    void warehouseListAndSettingsKeptAtClosing() {
        auto window = openWindow(SaleMode);
        // Nothing kept yet: the first warehouse, so that the first sale moves a warehouse's stock.
        QCOMPARE(window->ComboBox1->currentText(), u"总仓"_qs);
        // The drop-down handler is called directly. It must not change the shown warehouse, either
        // when loading the list or when 门店 is already chosen.
        window->ComboBox1DropDown();
        QCOMPARE(window->ComboBox1->currentText(), u"总仓"_qs);
        QCOMPARE(window->ComboBox1->count(), 2);
        QCOMPARE(window->ComboBox1->itemText(1), u"门店"_qs);
        window->ComboBox1->setCurrentIndex(1);
        window->ComboBox1DropDown(); // opened and closed again: the till still sells from 门店
        QCOMPARE(window->ComboBox1->currentText(), u"门店"_qs);
        // The goods panel's width at this point is what closing stores under getwidth; the check
        // against the window width minus 40 confirms it is still nearly the whole width.
        const int width = window->Panel2->width();
        QVERIFY(width > window->width() - 40); // the goods list is a strip at first
        MessageCapture capture;
        QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(TillConfigValue(u"getchancumin"_qs, QString()), u"门店"_qs);
        QCOMPARE(TillConfigValue(u"getwidth"_qs, QString()), QString::number(width));

        auto again = openWindow(SaleMode);
        QCOMPARE(again->ComboBox1->currentText(), u"门店"_qs);
    }

    // Moving focus into the grid and out with no lines must not append an empty record. With a
    // line, typing 4 in its quantity cell and leaving the grid posts the edit: Browse state, and 4
    // × 3.00 = 12.00 in Edit6.
    void leavingTheGridCommitsTheLine() {
        auto window = openWindow(SaleMode);
        window->DBGrid1->setFocus();
        window->Edit10->setFocus();
        QVERIFY(window->ClientDataSet1->IsEmpty()); // nothing added

        addLine(*window, {u"01"_qs, u"可乐"_qs, u"瓶"_qs, 1, 3});
        QVERIFY(TillTest::typeInCell(*window, u"领取数量"_qs, u"4"_qs));
        window->Edit10->setFocus();
        QCOMPARE(window->ClientDataSet1->State(), DataSetState::Browse);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"领取数量"_qs)->AsFloat(), 4.0);
        QCOMPARE(window->Edit6->text(), u"12.00"_qs);
    }

    // Rows 0, 2 and 4 of the model, the first, third and fifth lines, get the tint; the others get
    // some other background or none.
    void oddLinesAreTinted() {
        auto window = openWindow(SaleMode);
        for (int i = 0; i < 5; ++i)
            addLine(*window, {QString::number(i), u"商品"_qs + QString::number(i), u"个"_qs, 1, 1});
        const QColor tint = colorFromValue(13752523);
        for (int row = 0; row < 5; ++row) {
            const QVariant background = window->DBGrid1->model()->index(row, 0).data(Qt::BackgroundRole);
            QCOMPARE(background.value<QBrush>().color() == tint, row % 2 == 0);
        }
    }

    // The sale window as the cashier opens it on a till's screen of 800 × 600 (this test's screen, see
    // CMakeLists.txt): it takes the screen, and the figures, the code box and 关闭 lie inside it with every
    // other box and command; the figures keep their size. A picture is kept for a person to look at.
    void saleWindowOnAnEightHundredBySixHundredScreen() {
        // The test needs the screen set up for it to be exactly 800 × 600 at the origin; otherwise
        // the geometry check below would compare against something else.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(screen, QRect(0, 0, 800, 600));
        MessageCapture capture;
        bool shown = false;
        // The sale window opens as a dialog from the main window, so all checks run inside this
        // callback while it is open. The shown flag after Image1Click proves the callback ran at
        // all.
        capture.onDialog = [&](QDialog& dialog) {
            auto& sale = static_cast<TForm9&>(dialog);
            sale.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sale));
            QCOMPARE(sale.geometry(), screen);
            const QList<QWidget*> needed{sale.Label14, sale.Edit14,  sale.Label4,      sale.Edit4,
                                         sale.Label5,  sale.Edit6,   sale.Label7,      sale.Edit7,
                                         sale.Edit10,  sale.Label10, sale.SpeedButton4};
            // With the window's other controls in view, each by its name (a list's own parts scroll with it).
            QList<QWidget*> shownControls = needed;
            // Adds every visible, named button, line edit or combo box to the fixed list. Unnamed
            // widgets, such as a list's inner parts, are left out, since they may lie outside the
            // window.
            for (QWidget* control : sale.findChildren<QWidget*>())
                if (control->isVisible() && !control->objectName().isEmpty() &&
                    (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                     qobject_cast<QComboBox*>(control)))
                    shownControls << control;
            for (QWidget* control : shownControls) {
                // Each control's rectangle is mapped into window coordinates, since a control
                // inside a panel has a position relative to that panel.
                const QRect at(control->mapTo(&sale, QPoint(0, 0)), control->size());
                QVERIFY2(control->isVisible() && sale.rect().contains(at),
                         qPrintable(u"%1 at %2,%3 %4x%5"_qs.arg(control->objectName())
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(at.width())
                                        .arg(at.height())));
            }
            // Nothing squeezed below what it needs: the figures large, each box wide enough for its longest
            // value (a window made narrower than its layout needs cuts them off).
            QVERIFY2(sale.width() >= sale.minimumSizeHint().width(),
                     qPrintable(u"%1 wide, its layout needs %2"_qs.arg(sale.width())
                                    .arg(sale.minimumSizeHint().width())));
            // The widest value each box must show in full: five-digit figures with cents, a
            // negative for the change box, a 13-digit code or card, and a bill number carrying the
            // six-digit counter.
            const QList<std::pair<QLineEdit*, QString>> longest{
                {sale.Edit4, u"99999.99"_qs},      {sale.Edit6, u"99999.99"_qs},
                {sale.Edit7, u"99999.99"_qs},      {sale.Edit13, u"99999.99"_qs},
                {sale.Edit14, u"-99999.99"_qs},    {sale.Edit10, u"6901234567890"_qs},
                {sale.Edit9, u"6901234567890"_qs}, {sale.Edit1, u"20240307SX100000"_qs}};
            for (const auto& [box, value] : longest) {
                QVERIFY2(
                    box->width() >= WidthToShow(*box, value),
                    qPrintable(u"%1: %2 wide for %3"_qs.arg(box->objectName()).arg(box->width()).arg(value)));
                // All boxes but the bill number must keep the 29-pixel font; only the bill number
                // box may use another size.
                if (box != sale.Edit1)
                    QCOMPARE(box->font().pixelSize(), 29);
            }
            QVERIFY(
                sale.grab().save(QDir(m_session->startDir()).filePath(u"till_salewindow_800x600.png"_qs)));
            shown = true;
        };
        m_session->main().Image1Click();
        QVERIFY(shown);
    }

    void screenshotWithTwoLines() {
        auto window = openWindow(SaleMode);
        // Set to 1366 × 768 for the picture, independent of the 800 × 600 test above.
        window->resize(1366, 768);
        // 新单 first, so the picture starts from a fresh sale. The drop-down then fills the
        // warehouse list before the lines are added.
        QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
        window->ComboBox1DropDown();
        addLine(*window, {u"6901"_qs, u"可口可乐 500ml"_qs, u"瓶"_qs, 2, 3.5});
        addLine(*window, {u"7012"_qs, u"康师傅红烧牛肉面"_qs, u"箱"_qs, 1, 48, 95});
        window->Edit9->setText(QString());
        // A short wait processes pending paint events, so the grab shows the lines and the totals.
        QTest::qWait(50);
        QVERIFY(window->grab().save(QDir(m_session->startDir()).filePath(u"till_salewindow.png"_qs)));
        // 2 × 3.50 = 7.00 plus 48 at 95 = 45.60 gives 52.60, checked after the save so the picture
        // is kept even when the total is wrong.
        QCOMPARE(window->Edit6->text(), u"52.60"_qs);
    }
};

KV_WINDOW_TEST(TestSaleWindow)
#include "tst_salewindow.moc"
