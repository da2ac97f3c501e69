// Goods at the till against a live server with a small shop: entry by code or barcode, the search, the
// line keys and the next unit, the line's price by special price, price class, unit discount, level and
// customer discount, the unit list and unit change, the price right, the tracked price, the 选中 flag;
// and a screenshot of a sale with lines.

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "platform/ui/application.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/core/lineentry.h"
#include "till/poskaidan.h"

#include <QApplication>
#include <QComboBox>
#include <QSplitter>
#include <QTest>

using namespace Tolvin;
using namespace Platform;
using TillTest::ring;
using TillTest::typeInCell;
using TillTest::useCard;

// Each private slot is one Qt test; initTestCase builds a single session for the whole run, init
// runs before every test, and the rows of each _data function feed the test of the same name.
class TestSaleGoods : public QObject {
    Q_OBJECT
    const Sedran::DbSettings::Kind m_kind;
    // Lives from initTestCase to cleanupTestCase and is shared by every test, so rows a test
    // writes to the server stay for the tests after it unless that test puts them back.
    std::unique_ptr<TillTest::SaleSession> m_session;

    // Each test opens its own window through the session; the returned owner destroys it when the
    // test function returns, so no line or focus state passes between tests.
    std::unique_ptr<TForm9> openWindow(int mode = SaleMode) { return m_session->openSaleWindow(mode); }
    // A card number typed and Enter pressed in the card box; an empty number is the system card.
    static QVariant line(const TForm9& window, const QString& field) {
        // Returns the raw Value of the current line, so a null 折扣 stays distinguishable from 0;
        // text and number below read the same current record through AsString and AsFloat.
        return window.ClientDataSet1->FieldByName(field)->Value();
    }
    static QString text(const TForm9& window, const QString& field) {
        return window.ClientDataSet1->FieldByName(field)->AsString();
    }
    static double number(const TForm9& window, const QString& field) {
        return window.ClientDataSet1->FieldByName(field)->AsFloat();
    }

public:
    // The kind is only stored here; nothing touches the server until initTestCase.
    explicit TestSaleGoods(Sedran::DbSettings::Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase() {
        // The session is built with the seeding function and the kind; QVERIFY on ready stops
        // every test of the run if the shop could not be set up.
        m_session = std::make_unique<TillTest::SaleSession>(&TillTest::seedShopForSale, m_kind);
        QVERIFY(m_session->ready());
    }
    // Clears A1 for every row before each test, so the price right starts off and a test that
    // grants it cannot leak it into the next.
    void init() { QVERIFY(m_session->server().exec(u"update chaozhuoyuan set A1 = 0"_qs)); }
    // Drops the session before the application object goes away at the end of salegoodsMain.
    void cleanupTestCase() { m_session.reset(); }

    void openingBindsTheRetailCustomer() {
        auto window = openWindow();
        // A window opened without a card is bound to the 零售客户 customer, whose row in
        // ClientDataSet18 carries the 备注 系统增加, and the code box has the focus.
        QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
        QCOMPARE(window->ClientDataSet18->FieldByName(u"备注"_qs)->AsString(), u"系统增加"_qs);
        QVERIFY(window->Edit10->hasFocus());
    }

    void entryByCodeOrBarcode_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::newRow("code") << u"1001"_qs << u"可乐"_qs << u"个"_qs;
        QTest::newRow("barcode") << u"6901234567890"_qs << u"可乐"_qs << u"个"_qs;
        QTest::newRow("an extra unit's barcode") << u"6901234567891"_qs << u"可乐"_qs << u"盒"_qs;
        // The same digits lead to different goods: with blanks around them they are read as a
        // barcode and find 雪碧, while the bare 12345 below is read as a code and finds 橙汁.
        QTest::newRow("12345 with blanks is a barcode") << u" 12345 "_qs << u"雪碧"_qs << u"瓶"_qs;
        QTest::newRow("12345 is a code") << u"12345"_qs << u"橙汁"_qs << u"瓶"_qs;
        // Non-digit text is taken as a code, not a barcode.
        QTest::newRow("three Chinese characters are a code") << u"可乐水"_qs << u"可乐水饮料"_qs << u"瓶"_qs;
    }
    void entryByCodeOrBarcode() {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        auto window = openWindow();
        MessageCapture capture;
        ring(*window, entry);
        // No message box is shown on a hit; the code box is emptied and keeps the focus for the
        // next entry.
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(text(*window, u"名称"_qs), name);
        QCOMPARE(text(*window, u"单位"_qs), unit);
        QCOMPARE(window->Edit10->text(), QString());
        QVERIFY(window->Edit10->hasFocus());
    }

    void entryNotFoundKeepsTheBox_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        QTest::newRow("code") << u"9999"_qs << u"编号“9999”不存在。"_qs;
        QTest::newRow("barcode") << u"99999999"_qs << u"条码“99999999”不存在。"_qs;
        // Blanks only are trimmed down to an empty code, which the hint names with empty quotes
        // rather than being skipped like an empty box.
        QTest::newRow("blanks only: the empty code") << u"   "_qs << u"编号“”不存在。"_qs;
        // The quote reaches the lookup and the hint as a plain character of the code.
        QTest::newRow("a quote is only a character") << u"1'1"_qs << u"编号“1'1”不存在。"_qs;
    }
    void entryNotFoundKeepsTheBox() {
        QFETCH(QString, entry);
        QFETCH(QString, message);
        auto window = openWindow();
        MessageCapture capture;
        ring(*window, entry);
        // A miss is reported in Label12 only, never in a message box; the joined texts make the
        // failure readable if a box did appear.
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->Label12->text(), message);
        QCOMPARE(window->Edit10->text(), entry);
        QVERIFY(window->Edit10->hasFocus());
        QVERIFY(window->ClientDataSet1->IsEmpty());
        // The code stays in view, selected: the next scan takes its place instead of joining it.
        QCOMPARE(window->Edit10->selectedText(), entry);
        // Typing 1001 replaces the selected text, so the box holds exactly 1001 and one line is
        // rung up.
        QTest::keyClicks(window->Edit10, u"1001"_qs);
        QTest::keyClick(window->Edit10, Qt::Key_Return);
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
    }

    // A scanner types the digits and Return, the next code right behind: a scan that finds nothing is named
    // in the hint line, in red, and takes none of the scans after it. The names stay until the next sale.
    void scansAfterAnUnknownOneAreRungUp_data() {
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("hint");
        // 1001 and 6901234567890 both find 可乐 and 1003 finds 芬达, so three known scans give three
        // lines whatever the unknown one before them.
        QTest::newRow("an unknown barcode, then three known")
            << QStringList{u"6900000009999"_qs, u"1001"_qs, u"6901234567890"_qs, u"1003"_qs}
            << QStringList{u"可乐"_qs, u"可乐"_qs, u"芬达"_qs} << u"条码“6900000009999”不存在。"_qs;
        QTest::newRow("an unknown code between two known")
            << QStringList{u"1001"_qs, u"9999"_qs, u"1003"_qs} << QStringList{u"可乐"_qs, u"芬达"_qs}
            << u"编号“9999”不存在。"_qs;
        // Two different misses are joined in one hint, separated by two spaces, in the order they
        // were scanned.
        QTest::newRow("two unknown ones: both named")
            << QStringList{u"6900000009999"_qs, u"1001"_qs, u"9999"_qs, u"1003"_qs}
            << QStringList{u"可乐"_qs, u"芬达"_qs} << u"条码“6900000009999”不存在。  编号“9999”不存在。"_qs;
        QTest::newRow("the same unknown one twice: named once")
            << QStringList{u"6900000009999"_qs, u"1001"_qs, u"6900000009999"_qs, u"1003"_qs}
            << QStringList{u"可乐"_qs, u"芬达"_qs} << u"条码“6900000009999”不存在。"_qs;
    }
    void scansAfterAnUnknownOneAreRungUp() {
        QFETCH(QStringList, scans);
        QFETCH(QStringList, names);
        QFETCH(QString, hint);
        auto window = openWindow();
        MessageCapture capture;
        for (const QString& scan : scans) {
            // Keys go to whatever widget holds the focus at each scan, as a scanner's would, so a
            // scan lands wherever the previous one left the focus.
            QTest::keyClicks(QApplication::focusWidget(), scan);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        // Neither a message box nor a dialog may stop the stream of scans.
        QVERIFY(capture.dialogs.isEmpty());
        QStringList rung;
        ClientDataSet& lines = *window->ClientDataSet1;
        // Walks every line from the first to collect the names in their order in the sale.
        for (lines.First(); !lines.Eof(); lines.Next())
            rung << text(*window, u"名称"_qs);
        QCOMPARE(rung, names);
        QCOMPARE(window->Label12->text(), hint);
        // The hint's style sheet has to name red, so the miss stands out.
        QVERIFY(window->Label12->styleSheet().contains(u"red"_qs));
        QCOMPARE(window->Edit10->text(), QString());
        QVERIFY(window->Edit10->hasFocus());
        // The lines' keys and the totals leave it; the next sale starts without it.
        QTest::keyClick(window->Edit10, Qt::Key_Right);
        QCOMPARE(window->Label12->text(), hint);
        // The queued answer confirms the question SpeedButton5 asks before it empties the sale.
        capture.answers << IdYes;
        QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
        QVERIFY(window->ClientDataSet1->IsEmpty());
        // Only the new sale clears the names of the misses from the hint.
        QVERIFY(!window->Label12->text().contains(u"不存在"_qs));
    }

    // Enter in the line grid sends the focus to the search box, where the next scan lands: the search finds
    // no barcode, so the scan is taken as the code box takes it instead of being lost without a word.
    void aScanInTheSearchBox_data() {
        QTest::addColumn<QString>("scan");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("notice");
        // The known barcode adds a second line after the 1001 rung up before; the unknown one adds
        // none and leaves the count at 1.
        QTest::newRow("known barcode: a line") << u"6901234567890"_qs << 2 << QString();
        QTest::newRow("unknown barcode: said")
            << u"6909999999999"_qs << 1 << u"条码“6909999999999”不存在。"_qs;
    }
    void aScanInTheSearchBox() {
        QFETCH(QString, scan);
        QFETCH(int, lines);
        QFETCH(QString, notice);
        auto window = openWindow();
        MessageCapture capture;
        ring(*window, u"1001"_qs);
        // The grid gets the focus first so Return is handled by it, which sends the focus to
        // Edit3.
        window->DBGrid1->setFocus();
        QTest::keyClick(window->DBGrid1, Qt::Key_Return);
        QVERIFY(window->Edit3->hasFocus());
        QTest::keyClicks(window->Edit3, scan);
        QTest::keyClick(window->Edit3, Qt::Key_Return);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        // Label12 mentions 不存在 exactly in the rows that expect a notice.
        QCOMPARE(window->Label12->text().contains(u"不存在"_qs), !notice.isEmpty());
        if (!notice.isEmpty())
            QCOMPARE(window->Label12->text(), notice);
        QCOMPARE(window->ClientDataSet1->RecordCount(), lines);
        QCOMPARE(window->Edit3->text(), QString());
        QVERIFY(window->Edit10->hasFocus());
        // A known scan leaves the code box empty; an unknown one stays in it, as a miss typed into
        // the code box does.
        QCOMPARE(window->Edit10->text(), notice.isEmpty() ? QString() : scan);
    }

    // After a line's quantity the focus goes to the search box, where the cashier scans the next goods: the
    // scan rings them up as the code box does and leaves no goods list over the lines; a list the search
    // opens leaves their 金额 in view, on each screen the till runs on.
    void aScanAfterAQuantityKeepsTheAmountsInView_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("1024 × 768") << QSize(1024, 768) << false;
        QTest::newRow("1280 × 800") << QSize(1280, 800) << false;
        QTest::newRow("800 × 600, arranged narrow") << QSize(800, 600) << true;
    }
    void aScanAfterAQuantityKeepsTheAmountsInView() {
        QFETCH(QSize, screen);
        QFETCH(bool, narrow);
        auto window = openWindow();
        // Narrow arrangement is switched before the resize, so the layout is worked out for the
        // final size.
        window->ArrangeNarrow(narrow);
        window->resize(screen);
        // Gives the layout a moment to settle after the resize before cell rectangles are
        // measured.
        QTest::qWait(20);
        MessageCapture capture;
        // True only if the grid is shown and row 0's cell of that field lies wholly inside its
        // viewport, so a column scrolled or squeezed out of view fails.
        const auto inView = [](DBGrid& grid, const QString& field) {
            const QRect cell = grid.visualRect(grid.model()->index(0, grid.columnOfField(field)));
            return grid.isVisible() && grid.viewport()->rect().contains(cell);
        };
        // The splitter's second pane holds the goods list; under 10 pixels it counts as closed.
        const auto listIsStrip = [&] { return window->Splitter2->sizes().value(1) < 10; };
        const auto enterAQuantity = [&] {
            QVERIFY(typeInCell(*window, u"领取数量"_qs, u"3"_qs));
            // Return commits the typed quantity; the lambda then checks it was written as 3 and
            // that the focus moved to the search box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(number(*window, u"领取数量"_qs), 3.0);
            QVERIFY(window->Edit3->hasFocus());
        };
        // lines is the line count expected after the scan, and the scanned barcode must end up as
        // the current line.
        const auto scan = [&](int lines) {
            QTest::keyClicks(window->Edit3, u"6901234567890"_qs);
            QTest::keyClick(window->Edit3, Qt::Key_Return);
            QCOMPARE(window->ClientDataSet1->RecordCount(), lines);
            QCOMPARE(text(*window, u"名称"_qs), u"可乐"_qs);
            QCOMPARE(window->Edit3->text(), QString());
            QVERIFY(window->Edit10->hasFocus());
            QVERIFY(listIsStrip());
            QVERIFY(inView(*window->DBGrid1, u"金额"_qs));
        };

        ring(*window, u"1001"_qs);
        enterAQuantity();
        // A failed QVERIFY inside a lambda only leaves the lambda, so the test checks here and
        // stops instead of running on after a failure.
        QVERIFY(!QTest::currentTestFailed());
        scan(2);
        QVERIFY(!QTest::currentTestFailed());

        // A search typed there opens the list, the lines' 金额 and the goods' names both in view; Enter
        // takes the goods listed, and the next scan replaces the search and closes the list it opened.
        window->Edit3->setFocus();
        QTest::keyClicks(window->Edit3, u"1003"_qs);
        // Typing 1003 into the search box opens the list, unlike a scan that ends with Return.
        QVERIFY(!listIsStrip());
        QVERIFY(inView(*window->DBGrid1, u"金额"_qs));
        QVERIFY(inView(*window->DBGrid2, u"名称"_qs));
        // Only the 1024-wide row saves the picture, so one file is written per run instead of
        // being overwritten by each row.
        if (screen.width() == 1024)
            QVERIFY(
                window->grab().save(QDir(m_session->startDir()).filePath(u"till_searchlist_1024.png"_qs)));
        // Return takes the listed goods, 芬达, as a new line.
        QTest::keyClick(window->Edit3, Qt::Key_Return);
        QCOMPARE(text(*window, u"名称"_qs), u"芬达"_qs);
        enterAQuantity();
        QVERIFY(!QTest::currentTestFailed());
        // After the quantity the search text is still in Edit3 but selected, so the scan that
        // follows replaces it instead of being appended.
        QCOMPARE(window->Edit3->selectedText(), u"1003"_qs);
        // Four lines by now: 1001, the first scan, 芬达 from the list and this scan.
        scan(4);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    void enterInAnEmptyCodeBoxDoesNothing() {
        auto window = openWindow();
        MessageCapture capture;
        ring(*window, QString());
        QVERIFY(capture.shown.isEmpty());
        // ClientDataSet2 holds the search's goods list; it stays closed, so the empty entry ran no
        // lookup at all.
        QVERIFY(!window->ClientDataSet2->Active());
    }

    void linePrices_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<double>("price");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<QString>("remark");
        // A null QVariant stands for an empty 折扣, which is not the same as a discount of 0.
        const QVariant none;
        QTest::newRow("retail customer: the retail price")
            << QString() << u"1001"_qs << 3.5 << none << QString();
        QTest::newRow("销价2 and the customer's discount over the level's")
            << u"8001"_qs << u"1001"_qs << 8.8 << QVariant(95.0) << QString();
        QTest::newRow("销价1, customer discount 0: the level's")
            << u"8002"_qs << u"1001"_qs << 3.2 << QVariant(90.0) << QString();
        QTest::newRow("a class no column has: price 0, no level: no discount")
            << u"8008"_qs << u"1001"_qs << 0.0 << none << QString();
        // Retail customer, entered by the barcode of the extra unit 盒: the price is the one for 盒
        // after that unit's discount of 90.
        QTest::newRow("unit discount 90 on the retail price of 盒")
            << QString() << u"6901234567891"_qs << 18.0 << none << QString();
        QTest::newRow("special price valid today")
            << QString() << u"1002"_qs << 9.9 << none << u"特价商品,原价12.5"_qs;
        QTest::newRow("a special price keeps the discount empty")
            << u"8001"_qs << u"1002"_qs << 9.9 << none << u"特价商品,原价12.5"_qs;
        // 1003 has special prices whose dates do not include today, so the normal price of 4 is
        // used and 备注 stays empty.
        QTest::newRow("special prices from tomorrow or until yesterday do not apply")
            << QString() << u"1003"_qs << 4.0 << none << QString();
    }
    void linePrices() {
        QFETCH(QString, card);
        QFETCH(QString, entry);
        QFETCH(double, price);
        QFETCH(QVariant, discount);
        QFETCH(QString, remark);
        auto window = openWindow();
        // An empty card number leaves the retail customer bound.
        useCard(*window, card);
        ring(*window, entry);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(number(*window, u"单价"_qs), price);
        // Null-ness is compared first, so an empty 折扣 is never read back as 0 and taken for a
        // match.
        QCOMPARE(line(*window, u"折扣"_qs).isNull(), discount.isNull());
        if (!discount.isNull())
            QCOMPARE(number(*window, u"折扣"_qs), discount.toDouble());
        QCOMPARE(text(*window, u"备注"_qs), remark);
        // The line carries the card number used, empty for the retail customer.
        QCOMPARE(text(*window, u"卡号"_qs), card);
        // Every line rung up is given 码数 35 and a quantity of 1, whatever its price.
        QCOMPARE(line(*window, u"码数"_qs).toInt(), 35);
        QCOMPARE(number(*window, u"领取数量"_qs), 1.0);
    }

    void extraUnitCarriesItsFactorAndCost() {
        auto window = openWindow();
        ring(*window, u"6901234567891"_qs);
        // 附加数量 holds the unit's factor: six pieces to the 盒.
        QCOMPARE(number(*window, u"附加数量"_qs), 6.0);
        QCOMPARE(number(*window, u"进货均价"_qs), 12.0); // 2 a piece, 6 to the box
        QCOMPARE(text(*window, u"规格"_qs), u"6x500ml"_qs);
        // A line in an extra unit still carries the goods' own 编号 1001.
        QCOMPARE(text(*window, u"编号"_qs), u"1001"_qs);
        QCOMPARE(number(*window, u"shulian"_qs), 6.0);
        // Edit6 sums the lines' amounts: one 盒 at 18 gives 18.00.
        QCOMPARE(window->Edit6->text(), u"18.00"_qs);
    }

    void ringingUpMarksTheGoods() {
        // Clears every mark first, so the count below can only come from this ringing-up.
        QVERIFY(m_session->server().exec(u"update kuchun set 选中 = 0"_qs));
        auto window = openWindow();
        ring(*window, u"1003"_qs);
        QCOMPARE(m_session->server().scalar(u"select count(*) from kuchun where 选中 = 1"_qs).toInt(), 1);
        QCOMPARE(m_session->server().scalar(u"select 名称 from kuchun where 选中 = 1"_qs).toString(),
                 u"芬达"_qs);
        // The mark is on the server with no pending changes left in ClientDataSet2.
        QCOMPARE(window->ClientDataSet2->ChangeCount(), 0);
    }

    void sameGoodsTwiceGivesTwoLines() {
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        ring(*window, u"1001"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        // Edit4 sums the quantities and Edit6 the amounts: two lines of 1 at 3.5 give 2.00 and
        // 7.00.
        QCOMPARE(window->Edit4->text(), u"2.00"_qs);
        QCOMPARE(window->Edit6->text(), u"7.00"_qs);
    }

    void noGoodsWithoutACustomer() {
        auto window = openWindow();
        MessageCapture capture;
        useCard(*window, u"8007"_qs); // opened, but no customer
        QCOMPARE(window->Edit2->text(), QString());
        // The messages from opening the card are kept, so the check below proves ringing up added
        // none.
        const QStringList cardMessages = capture.texts();
        ring(*window, u"1001"_qs);
        QVERIFY(window->ClientDataSet1->IsEmpty());
        QCOMPARE(window->Edit10->text(), QString()); // emptied all the same
        // The cashier told why in the hint line: no box takes the next scan.
        QCOMPARE(capture.texts(), cardMessages);
        // The refusal is told in the hint line alone.
        QCOMPARE(window->Label12->text(), kNoCustomerMessage);
    }

    void lineKeysOnTheCodeBox() {
        auto window = openWindow();
        ClientDataSet& lines = *window->ClientDataSet1;
        // Without a line, Right starts a blank line; the next goods fill it.
        window->Edit10->setFocus();
        // Right on an empty sale appends a blank line with a quantity of 1.
        QTest::keyClick(window->Edit10, Qt::Key_Right);
        QCOMPARE(lines.RecordCount(), 1);
        QCOMPARE(number(*window, u"领取数量"_qs), 1.0);
        ring(*window, u"1001"_qs);
        // The goods fill the blank line instead of adding a second one.
        QCOMPARE(lines.RecordCount(), 1);
        QCOMPARE(text(*window, u"名称"_qs), u"可乐"_qs);
        QCOMPARE(number(*window, u"领取数量"_qs), 1.0);
        ring(*window, u"1003"_qs);
        QCOMPARE(lines.RecNo(), 2);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
            QTest::keyClick(window->Edit10, key);
        QCOMPARE(number(*window, u"领取数量"_qs), 2.0);
        QCOMPARE(window->Edit4->text(), u"3.00"_qs);
        QTest::keyClick(window->Edit10, Qt::Key_Up);
        QCOMPARE(lines.RecNo(), 1);
        // Up on the first line stays there instead of wrapping.
        QTest::keyClick(window->Edit10, Qt::Key_Up);
        QCOMPARE(lines.RecNo(), 1);
        QTest::keyClick(window->Edit10, Qt::Key_Down);
        QCOMPARE(lines.RecNo(), 2);
    }

    // Left stops a sale's line at one: below it the sale paid the customer out and took the goods back
    // into stock outside the return's mode, or stored a bill without goods. A return's lines step as ever.
    void leftStopsAtOneInASale_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<double>>("quantities"); // after each Left from 2
        // From 2, three Lefts in a sale give 1, 1, 1; in a return they give 1, 0, -1.
        QTest::newRow("sale") << int(SaleMode) << QList<double>{1, 1, 1};
        QTest::newRow("return") << int(ReturnMode) << QList<double>{1, 0, -1};
    }
    void leftStopsAtOneInASale() {
        QFETCH(int, mode);
        QFETCH(QList<double>, quantities);
        auto window = openWindow(mode);
        ClientDataSet& lines = *window->ClientDataSet1;
        MessageCapture capture;
        // Without a line, Left starts none in a sale.
        window->Edit10->setFocus();
        QTest::keyClick(window->Edit10, Qt::Key_Left);
        // In a return a Left on an empty sale starts a blank line, which the ringing-up below then
        // fills, so both modes end with one line.
        QCOMPARE(lines.RecordCount(), mode == SaleMode ? 0 : 1);
        ring(*window, u"1003"_qs);
        QTest::keyClick(window->Edit10, Qt::Key_Right);
        QList<double> stepped;
        for (int i = 0; i < quantities.size(); ++i) {
            QTest::keyClick(window->Edit10, Qt::Key_Left);
            stepped << number(*window, u"领取数量"_qs);
        }
        QCOMPARE(stepped, quantities);
        QCOMPARE(lines.RecordCount(), 1);
        // Each step is posted: the data set is back in Browse after the Lefts.
        QCOMPARE(lines.State(), DataSetState::Browse);
        // Edit4 shows the last quantity in 0.00 format, 1.00 for the sale and -1.00 for the
        // return.
        QCOMPARE(window->Edit4->text(), Platform::formatFloat(u"0.00"_qs, quantities.last()));
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(QApplication::focusWidget(), window->Edit10);
    }

    void insertSwitchesToTheNextUnit() {
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        const auto insert = [&] { QTest::keyClick(window->Edit10, Qt::Key_Insert); };
        QStringList units;
        QList<double> prices;
        // Three Inserts on a 1001 line give 盒, 个, 盒, each repriced: 18, 3.5, 18.
        for (int i = 0; i < 3; ++i) {
            insert();
            units << text(*window, u"单位"_qs);
            prices << number(*window, u"单价"_qs);
        }
        QCOMPARE(units, (QStringList{u"盒"_qs, u"个"_qs, u"盒"_qs}));
        QCOMPARE(prices, (QList<double>{18, 3.5, 18}));
        QCOMPARE(window->ClientDataSet1->State(), DataSetState::Browse);
        QCOMPARE(number(*window, u"领取数量"_qs), 1.0); // the quantity stays
        // 箱 goes back to 个: the step does not cycle.
        window->ClientDataSet1->Edit();
        window->ClientDataSet1->FieldByName(u"单位"_qs)->SetAsString(u"箱"_qs);
        window->ClientDataSet1->Post();
        insert();
        QCOMPARE(text(*window, u"单位"_qs), u"个"_qs);
        // Goods with one unit, and a blank line, stay as they are.
        ring(*window, u"1003"_qs);
        // 1003 has the single unit 瓶, so Insert leaves it.
        insert();
        QCOMPARE(text(*window, u"单位"_qs), u"瓶"_qs);
        QTest::keyClick(window->Edit10, Qt::Key_Right);
        // An empty record posted after the step stands for a blank line; Insert leaves its unit
        // empty.
        window->ClientDataSet1->Append();
        window->ClientDataSet1->Post();
        insert();
        QCOMPARE(text(*window, u"单位"_qs), QString());
    }

    void unitChangePricesAfresh_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("factor");
        QTest::newRow("retail 箱") << QString() << u"箱"_qs << 72.0 << 24.0;
        // A card with 销价2: the 盒 price is its 销价2 after the unit's discount.
        QTest::newRow("销价2 of 盒 less its unit discount") << u"8001"_qs << u"盒"_qs << 45.0 << 6.0;
        // Where 销价2 of 箱 is 0 the line takes the last sale price instead, 70 in the seeded shop.
        QTest::newRow("销价2 of 箱 is 0: the last sale price") << u"8001"_qs << u"箱"_qs << 70.0 << 24.0;
    }
    void unitChangePricesAfresh() {
        QFETCH(QString, card);
        QFETCH(QString, unit);
        QFETCH(double, price);
        QFETCH(double, factor);
        auto window = openWindow();
        useCard(*window, card);
        ring(*window, u"1001"_qs);
        window->ClientDataSet1->Edit();
        // Writing the unit alone reprices the line; 进货均价 is twice the factor because a piece costs
        // 2.
        window->ClientDataSet1->FieldByName(u"单位"_qs)->SetAsString(unit);
        QCOMPARE(number(*window, u"单价"_qs), price);
        QCOMPARE(number(*window, u"附加数量"_qs), factor);
        QCOMPARE(number(*window, u"进货均价"_qs), 2 * factor);
        QCOMPARE(text(*window, u"编号"_qs), u"1001"_qs);
        QCOMPARE(window->ClientDataSet1->State(), DataSetState::Edit); // the writer posts
    }

    void unknownUnitRevertsTheLine() {
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        MessageCapture capture;
        window->ClientDataSet1->Edit();
        window->ClientDataSet1->FieldByName(u"领取数量"_qs)->SetAsFloat(5);
        // The quantity is changed in the same unposted edit before the unknown unit is written.
        window->ClientDataSet1->FieldByName(u"单位"_qs)->SetAsString(u"吨"_qs);
        QCOMPARE(capture.texts(), QStringList{u"单位不存在。"_qs});
        // The whole edit is cancelled, not just the unit: the state is Browse, the unit is back to
        // 个 and the quantity of 5 is back to 1.
        QCOMPARE(window->ClientDataSet1->State(), DataSetState::Browse);
        QCOMPARE(text(*window, u"单位"_qs), u"个"_qs);
        QCOMPARE(number(*window, u"领取数量"_qs), 1.0);
    }

    // Goods saved without a unit cannot be priced: the till names them in the hint line and says where that
    // is mended, rings up nothing, and takes the next scan.
    void goodsWithoutAUnitAreNamed() {
        // A goods row with a 条码 but no 单位, so only the unit is missing for the lookup.
        QVERIFY(m_session->server().exec(
            u"insert into kuchun (编号, 名称, 条码, 单价) values ('N01', '无单位商品', '6900000000099', 5)"_qs));
        auto window = openWindow();
        MessageCapture capture;
        ring(*window, u"6900000000099"_qs);
        // The next scan is typed wherever the focus went, proving the failed one left a box ready
        // for it.
        QTest::keyClicks(QApplication::focusWidget(), u"1001"_qs);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->Label12->text(), GoodsWithoutUnitMessage(u"无单位商品"_qs));
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(text(*window, u"名称"_qs), u"可乐"_qs);
        // The row is removed again, so it does not reach the tests that follow, such as the search
        // counts.
        QVERIFY(m_session->server().exec(u"delete from kuchun where 编号 = 'N01'"_qs));
    }

    void unitListDropsDownInTheUnitCell() {
        auto window = openWindow();
        // Before any line the unit pick list offers 个 alone.
        QCOMPARE(window->DBGrid1->pickList(u"单位"_qs), QStringList{u"个"_qs});
        ring(*window, u"1001"_qs);
        window->DBGrid1->setFocus();
        window->DBGrid1->setSelectedField(u"单位"_qs);
        // With the 1001 line current and the unit cell selected, the list holds all three units of
        // the goods.
        QCOMPARE(window->DBGrid1->pickList(u"单位"_qs), (QStringList{u"个"_qs, u"盒"_qs, u"箱"_qs}));
        auto* combo = qobject_cast<QComboBox*>(window->DBGrid1->currentEditor());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        // The editor in the unit cell is a combo box whose list drops down on its own.
        QTRY_VERIFY(combo->view()->isVisible());
        QVERIFY(window->grab().save(QDir(m_session->startDir()).filePath(u"till_unitlist.png"_qs)));
        // A unit picked is written and prices the line.
        const QRect box = combo->view()->visualRect(combo->view()->model()->index(2, 0));
        // Index 2 of the list is 箱; clicking its centre picks it like a cashier would.
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, box.center());
        QTRY_COMPARE(text(*window, u"单位"_qs), u"箱"_qs);
        // The picked unit prices the line: 箱 at 72 for the retail customer.
        QCOMPARE(number(*window, u"单价"_qs), 72.0);
        // Enter in the unit cell drops the list down again and leaves the search box alone; a new sale
        // starts with "个" again.
        QTRY_VERIFY(!combo->view()->isVisible());
        QTest::keyClick(combo, Qt::Key_Return);
        auto* again = qobject_cast<QComboBox*>(window->DBGrid1->currentEditor());
        QVERIFY(again);
        QTRY_VERIFY(again->view()->isVisible());
        // Return here reopens the unit list; the focus does not jump to the search box as it does
        // from other cells.
        QVERIFY(!window->Edit3->hasFocus());
        again->hidePopup();
        // Changing the customer box text resets the pick list to 个 alone.
        window->Edit2->setText(u"王五"_qs);
        QCOMPARE(window->DBGrid1->pickList(u"单位"_qs), QStringList{u"个"_qs});
    }

    void enterOutsideTheUnitCellGoesToTheSearch() {
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        window->DBGrid1->setFocus();
        window->DBGrid1->setSelectedField(u"名称"_qs);
        // Return in the 名称 cell sends the focus to the search box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(window->Edit3->hasFocus());
    }

    void typedPriceNeedsTheRight_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("due");
        QTest::newRow("without A1 the old price returns") << false << 3.5 << u"3.50"_qs;
        QTest::newRow("with A1 the typed price stays") << true << 5.0 << u"5.00"_qs;
    }
    void typedPriceNeedsTheRight() {
        QFETCH(bool, right);
        QFETCH(double, price);
        QFETCH(QString, due);
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        // Switched in the back office while the till runs: counts at the next attempt.
        QVERIFY(
            m_session->server().exec(u"update chaozhuoyuan set A1 = ? where 姓名 = '收银员'"_qs, {right}));
        QVERIFY(typeInCell(*window, u"单价"_qs, u"5"_qs));
        // Moving the focus out of the cell ends the edit and triggers the check of the right.
        window->Edit10->setFocus();
        QCOMPARE(number(*window, u"单价"_qs), price);
        QCOMPARE(window->Edit6->text(), due);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
    }

    void codeWritesPricesWithoutTheRight() {
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        window->ClientDataSet1->Edit();
        // 单价 written by code, not typed in the grid, stays at 4 though init left A1 off.
        window->ClientDataSet1->FieldByName(u"单价"_qs)->SetAsFloat(4);
        window->ClientDataSet1->Post();
        QCOMPARE(window->Edit6->text(), u"4.00"_qs);
    }

    void trackedPriceFollowsTheFlag() {
        auto window = openWindow();
        useCard(*window, u"8001"_qs);
        ring(*window, u"1001"_qs);
        ClientDataSet& lines = *window->ClientDataSet1;
        const QString stored = u"select count(*) from jiege where 客户名称 = '王五' and 商品名称 = '可乐'"_qs;
        lines.Edit();
        // Setting 追踪 to 1 writes the tracked price row at once, before Post, dated with
        // DateTimePicker1's day.
        lines.FieldByName(u"追踪"_qs)->SetAsString(u"1"_qs);
        QCOMPARE(m_session->server().scalar(stored).toInt(), 1);
        QCOMPARE(m_session->server().scalar(u"select 日期 from jiege where 客户名称 = '王五'"_qs).toString(),
                 window->DateTimePicker1->date().toString(u"yyyy-MM-dd"_qs));
        lines.FieldByName(u"单价"_qs)->SetAsFloat(7.5); // a tracked line's price follows
        lines.Post();
        QCOMPARE(m_session->server().scalar(u"select 单价 from jiege where 客户名称 = '王五'"_qs).toDouble(),
                 7.5);
        // Still one row: the new price updated the tracked row instead of adding another.
        QCOMPARE(m_session->server().scalar(stored).toInt(), 1);
        // Any other flag is turned into "0", which removes the tracked price.
        lines.Edit();
        lines.FieldByName(u"追踪"_qs)->SetAsString(u"F"_qs);
        QCOMPARE(lines.FieldByName(u"追踪"_qs)->AsString(), u"0"_qs);
        // The tracked row is gone before Post, as soon as the flag becomes 0.
        QCOMPARE(m_session->server().scalar(stored).toInt(), 0);
        lines.Post();
        // The tracked price changes reached the server with nothing pending in ClientDataSet14.
        QCOMPARE(window->ClientDataSet14->ChangeCount(), 0);
    }

    void searchListsTheGoods_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a name, its extra units too")
            << u"可乐"_qs << QStringList{u"可乐"_qs, u"可乐"_qs, u"可乐"_qs, u"可乐水饮料"_qs};
        QTest::newRow("pinyin leaves the category out")
            << u"KL"_qs << QStringList{u"可乐"_qs, u"可乐水饮料"_qs};
        QTest::newRow("a name finds the category row")
            << u"饮料"_qs << QStringList{u"可乐水饮料"_qs, u"饮料类"_qs};
        QTest::newRow("blanks around the text") << u" 芬 "_qs << QStringList{u"芬达"_qs};
        QTest::newRow("nothing") << u"咖啡"_qs << QStringList();
    }
    void searchListsTheGoods() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        auto window = openWindow();
        window->Edit3->setFocus();
        // Setting the text runs the search; no Return is needed.
        window->Edit3->setText(text);
        QStringList found;
        ClientDataSet& goods = *window->ClientDataSet2;
        for (goods.First(); !goods.Eof(); goods.Next())
            found << goods.FieldByName(u"名称"_qs)->AsString();
        // Sorted, so the check does not depend on the order the search returns rows.
        found.sort();
        QCOMPARE(found, names);
    }

    void emptySearchListsEveryRowWithACodeOrName() {
        auto window = openWindow();
        // Text and then an empty box, so the search runs on a change to empty.
        window->Edit3->setText(u"x"_qs);
        window->Edit3->clear();
        const int rows =
            m_session->server()
                .scalar(u"select count(*) from kuchun where 编号 is not null or 名称 is not null"_qs)
                .toInt();
        // The empty search lists every kuchun row with a 编号 or a 名称, counted on the server.
        QCOMPARE(window->ClientDataSet2->RecordCount(), rows);
    }

    void firstSearchOpensTheGoodsList() {
        auto window = openWindow();
        // The goods list starts closed, under 10 pixels wide.
        QVERIFY(window->Panel3->width() < 10);
        window->Edit3->setText(u"可"_qs);
        // The first search gives the lines panel five eighths of the window less one pixel, in
        // integer pixels: a window 1024 wide gives (5120 - 1) / 8 = 639.
        QCOMPARE(window->Panel2->width(), (window->width() * 5 - 1) / 8);
        window->Splitter2->setSizes({900, 300});
        const int lines = window->Panel2->width();
        window->Edit3->setText(u"可乐"_qs);
        // A further search while the list is open leaves the split as the cashier set it.
        QCOMPARE(window->Panel2->width(), lines); // an open list keeps the width the cashier gave it
    }

    void searchKeysMoveAndAdd() {
        auto window = openWindow();
        window->Edit3->setFocus();
        QTest::keyClicks(window->Edit3, u"1001"_qs); // the goods row and its two units
        ClientDataSet& goods = *window->ClientDataSet2;
        // 1001 lists the goods row and its two extra units; the current row starts at the first.
        QCOMPARE(goods.RecordCount(), 3);
        QCOMPARE(goods.RecNo(), 1);
        QTest::keyClick(window->Edit3, Qt::Key_Up);
        QCOMPARE(goods.RecNo(), 1);
        // Three Downs from row 1 stop at the last row, 3, instead of wrapping.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(window->Edit3, Qt::Key_Down);
        QCOMPARE(goods.RecNo(), 3);
        const QString unit = goods.FieldByName(u"单位"_qs)->AsString();
        // Return adds the current row's goods in that row's unit.
        QTest::keyClick(window->Edit3, Qt::Key_Return);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(text(*window, u"单位"_qs), unit);
        // The focus stands in the new line's quantity cell.
        QVERIFY(window->DBGrid1->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == window->DBGrid1);
        QCOMPARE(window->DBGrid1->selectedField()->FieldName(), u"领取数量"_qs);
        // Column 3 of the line grid holds 领取数量, where the cashier types next.
        QCOMPARE(window->DBGrid1->currentIndex().column(), 3);
    }

    void doubleClickAddsTheGoods() {
        auto window = openWindow();
        window->Edit3->setText(u"芬达"_qs);
        // Row 0 is 芬达, the only row the search lists; column 1 is clicked in its middle.
        const QModelIndex cell = window->DBGrid2->model()->index(0, 1);
        const QPoint at = window->DBGrid2->visualRect(cell).center();
        QTest::mouseClick(window->DBGrid2->viewport(), Qt::LeftButton, {},
                          at); // a double-click's first press
        QTest::mouseDClick(window->DBGrid2->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(text(*window, u"名称"_qs), u"芬达"_qs);
    }

    void screenshotOfASale() {
        auto window = openWindow();
        // A fixed size keeps the saved picture the same on every machine.
        window->resize(1366, 768);
        useCard(*window, u"8001"_qs);
        // The combo box's list is dropped down so it shows in the picture.
        window->ComboBox1DropDown();
        // Four lines for the card: 1001, its 盒 by barcode, the special-priced 1002 and 1003.
        for (const QString& entry : {u"1001"_qs, u"6901234567891"_qs, u"1002"_qs, u"1003"_qs})
            ring(*window, entry);
        // An open search list is part of the picture.
        window->Edit3->setText(u"可乐"_qs);
        window->Edit10->setFocus();
        // Gives the window time to paint before it is grabbed.
        QTest::qWait(50);
        QVERIFY(window->grab().save(QDir(m_session->startDir()).filePath(u"till_salegoods.png"_qs)));
        QCOMPARE(window->ClientDataSet1->RecordCount(), 4);
    }
};

static int salegoodsMain(int argc, char** argv) {
    // The application object is made first and outlives every run, so the windows the tests open
    // have it for their whole life.
    Platform::Application app(argc, argv);
    // The test class is run by the runner's template; the Kind taken by its constructor lets the
    // same tests be built for each database.
    return TillTest::RunOnEachDatabase<TestSaleGoods>(argc, argv);
}
KV_TEST_FUNCTION(salegoodsMain)
#include "tst_salegoods.moc"
