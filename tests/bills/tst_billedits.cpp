// The bill window TForm9 against a live server while the clerk edits and mistypes: the amount received
// follows every change of the total (a typed one until the total changes), the sign rule of the sales,
// purchases and orders (returns, losses keep theirs), the amount a return proposes, and every figure of
// the line grid shown whole. On SQLite here, on PostgreSQL as tst_billedits_pg.

#include "backoffice/bills/core/paidamount.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/bills/billwindowfixture.h"
#include "tests/figures/roundingtable.h"
#include "tests/runner/windowtest.h"
#include "tests/support/gridtexts.h"

#include <QDir>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Platform::IdYes;
using Platform::MessageCapture;

class TestBillEdits : public QObject, private BillWindowFixture {
    Q_OBJECT
    void addLine(const QString& name, const QString& unit = u"瓶"_s) {
        window->Edit3->setText(name);
        QVERIFY(window->ClientDataSet2->Locate(u"名称;单位"_s, QVariantList{name, unit}));
        window->DBGrid2DblClick();
    }
    void setLine(int recNo, const QString& field, const QVariant& value) {
        lines().SetRecNo(recNo);
        lines().Edit();
        lines().FieldByName(field)->SetValue(value);
        lines().Post();
    }
    // Types the text over what the box shows, as a person does.
    static void typeOver(QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Types into the cell of the current line, the editor left open unless Enter ends it.
    void typeInCell(const QString& field, const QString& text, bool enter) {
        window->DBGrid1->setFocus();
        window->DBGrid1->setSelectedField(field);
        window->DBGrid1->openEditor();
        QWidget* editor = window->DBGrid1->currentEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        if (enter)
            QTest::keyClick(editor, Qt::Key_Return);
    }
    int stored() const {
        return fx.value(u"select count(*) from shanchaxin"_s).toInt() +
               fx.value(u"select count(*) from shanding"_s).toInt();
    }
    double customerOwes() const {
        return fx.value(u"select F5 from neibuzenyuan where 姓名 = '张三'"_s).toDouble();
    }

private slots:
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(startBillWindows(u"billedits"_s));
    }
    void cleanupTestCase() { stopBillWindows(); }
    // The goods as each case starts: a save keeps the prices it sold and bought at.
    void init() {
        clearTrade();
        for (const auto& [code, name, unit, price, factor] :
             {std::tuple{u"101"_s, u"可乐"_s, u"瓶"_s, 3.5, QVariant()},
              std::tuple{u"101"_s, u"可乐"_s, u"箱"_s, 40.0, QVariant(12.0)},
              std::tuple{u"102"_s, u"雪碧"_s, u"瓶"_s, 3.0, QVariant()}})
            fx.sql(u"insert into kuchun (编号, 名称, 单位, 拼音码, 最近销价, 最近进价, 进货均价, 单价, "
                   u"kushulian, "
                   "库存数量, fujia) values (?, ?, ?, ?, ?, 2, 2, ?, 100, ?, ?)"_s,
                   {code, name, unit, code, price, price, factor,
                    factor.isNull() ? QVariant(QMetaType(QMetaType::Bool)) : QVariant(true)});
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码, 客户单号, F1, F2, F3, F4, F5) values "
               "('K1', '张三', 'zs', 0, 0, 0, 0, 0, 0)"_s);
    }
    void cleanup() { closeBillWindow(); }

    // 实收金额 typed, then the lines edited as a clerk edits them: the new total is proposed, as when a line
    // is added, and the save stores it; the customer owes nothing of this bill. The typed amount stood over
    // the new total and left the customer owing the difference without a word.
    void paidAmountFollowsEveryEditOfTheLines_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("total"); // 可乐 × 1 at 3.50 and 雪碧 × 1 at 3.00 were 6.50
        QTest::newRow("quantity typed, Enter") << u"领取数量 3"_s << u"13.50"_s;
        QTest::newRow("price typed, Enter") << u"单价 2.5"_s << u"5.50"_s;
        QTest::newRow("discount typed, Enter") << u"折扣 50"_s << u"4.75"_s;
        QTest::newRow("amount typed, Enter") << u"金额 9"_s << u"12.00"_s;
        QTest::newRow("unit changed") << u"单位 箱"_s << u"43.00"_s;
        QTest::newRow("line deleted") << u"F8"_s << u"3.50"_s;
    }
    void paidAmountFollowsEveryEditOfTheLines() {
        QFETCH(QString, edit);
        QFETCH(QString, total);
        MessageCapture capture;
        TForm9* bill = open(1);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        addLine(u"雪碧"_s);
        QCOMPARE(bill->Edit7->text(), u"6.50"_s);
        typeOver(bill->Edit7, u"2.50"_s);
        const QString field = edit.section(u' ', 0, 0);
        const QString value = edit.section(u' ', 1);
        if (field == u"F8"_s) {
            capture.answers << IdYes;
            lines().SetRecNo(2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        } else if (field == u"单位"_s) {
            setLine(1, field, value);
        } else {
            lines().SetRecNo(1);
            typeInCell(field, value, true);
        }
        QCOMPARE(bill->Edit6->text(), total);
        QCOMPARE(bill->Edit7->text(), total);
        bill->SpeedButton1->click();
        QVERIFY(!bill->SpeedButton1->isEnabled());
        QCOMPARE(fx.value(u"select 此单实收 from kehumin"_s).toDouble(), total.toDouble());
        QCOMPARE(customerOwes(), 0.0);
    }

    // 保存 clicked while a quantity is still being typed over a typed amount: the cell is written, the total
    // it makes is proposed in its place and the clerk is told, nothing stored; the next 保存 stores it.
    void paidAmountGivesWayToTheCellWrittenAtSave() {
        MessageCapture capture;
        TForm9* bill = open(1);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        typeOver(bill->Edit7, u"0"_s);
        lines().SetRecNo(1);
        typeInCell(u"领取数量"_s, u"3"_s, false);
        QTest::mouseClick(bill->SpeedButton1, Qt::LeftButton);
        QCOMPARE(capture.texts(), QStringList{PaidAmountGaveWayMessage(u"实收金额"_s, u"10.50"_s)});
        QCOMPARE(stored(), 0);
        QCOMPARE(bill->Edit7->text(), u"10.50"_s);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QTest::mouseClick(bill->SpeedButton1, Qt::LeftButton);
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY(!bill->SpeedButton1->isEnabled());
        QCOMPARE(fx.value(u"select 此单实收 from kehumin"_s).toDouble(), 10.5);
        QCOMPARE(customerOwes(), 0.0);
    }

    // Sales, wholesale, repairs, purchases and orders take lines of a quantity above 0 and a price not below
    // it: the save refuses the bill, names the goods and puts the cell at hand; nothing is stored, no
    // number taken. Mended, the bill is stored.
    void forwardBillsRefuseLinesBelowZero_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        const QString quantity = u"领取数量"_s;
        const QString price = u"单价"_s;
        for (const auto& [code, caption] :
             {std::pair{1, "销售单"}, std::pair{73, "批发销售单"}, std::pair{90, "维修单"},
              std::pair{72, "销售订单"}, std::pair{2, "进货单"}, std::pair{102, "进货定价单"},
              std::pair{101, "进货待定价单"}, std::pair{71, "采购订单"}}) {
            QTest::addRow("%s, quantity -2", caption) << code << quantity << -2.0;
            QTest::addRow("%s, quantity 0", caption) << code << quantity << 0.0;
            QTest::addRow("%s, quantity 0.004 shows 0.00", caption) << code << quantity << 0.004;
            QTest::addRow("%s, price -4", caption) << code << price << -4.0;
        }
    }
    void forwardBillsRefuseLinesBelowZero() {
        QFETCH(int, code);
        QFETCH(QString, field);
        QFETCH(double, value);
        MessageCapture capture;
        capture.answers << IdYes; // a purchase's line without a price: stored at 0
        TForm9* bill = open(code);
        const bool sales = bill->SpeedButton9->text().startsWith(u"客户"_s);
        bill->Edit2->setText(sales ? u"张三"_s : u"可口公司"_s);
        addLine(u"雪碧"_s);
        addLine(u"可乐"_s);
        setLine(2, field, value);
        lines().SetRecNo(1);
        const QVariant counters = fx.value(u"select i1 + i3 + i4 + i5 + i7 + i16 from baobiao"_s);
        bill->SpeedButton1->click();
        const QString message = field == u"单价"_s
                                    ? u"商品“可乐”的单价不能小于 0，不能过帐。"_s
                                    : u"商品“可乐”的数量必须大于 0，不能过帐。退货请在退货中录入。"_s;
        QCOMPARE(capture.texts().value(0), message);
        QCOMPARE(stored(), 0);
        QCOMPARE(fx.value(u"select i1 + i3 + i4 + i5 + i7 + i16 from baobiao"_s), counters);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(lines().RecNo(), 2);
        QCOMPARE(bill->DBGrid1->selectedField()->FieldName(), field);

        setLine(2, field, 1);
        bill->SpeedButton1->click();
        QVERIFY2(!bill->SpeedButton1->isEnabled(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(stored() > 0);
    }

    // Returns, losses and stock-takes keep their own rules: a line below 0 is stored as typed, and the
    // amount a return proposes for it (below 0 too) is not refused by the box that proposed it.
    void returnsAndLossesKeepTheirRules_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("paid"); // proposed; empty: no paid box
        QTest::newRow("销售退货单") << 3 << u"-7.00"_s;
        QTest::newRow("进货退货单") << 4 << u"-4.00"_s;
        QTest::newRow("报损单") << 7 << QString();
    }
    void returnsAndLossesKeepTheirRules() {
        QFETCH(int, code);
        QFETCH(QString, paid);
        MessageCapture capture;
        TForm9* bill = open(code);
        if (!paid.isEmpty())
            bill->Edit2->setText(bill->SpeedButton9->text().startsWith(u"客户"_s) ? u"张三"_s
                                                                                  : u"可口公司"_s);
        addLine(u"可乐"_s);
        setLine(1, u"领取数量"_s, -2.0);
        if (!paid.isEmpty())
            QCOMPARE(bill->Edit7->text(), paid);
        bill->SpeedButton1->click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(!bill->SpeedButton1->isEnabled());
        QCOMPARE(fx.value(u"select 数量 from shanchaxin"_s).toInt(), -2);
    }

    // The table of lines every path reckons alike (tests/figures), typed into the bill window's cells: each
    // line shows its amount to the cent as written, the footer and the stored bill the same; a return's
    // below 0.
    void linesRoundAsEveryPathDoes_data() { Figures::addRoundingRows(true); }
    void linesRoundAsEveryPathDoes() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(QString, amount);
        MessageCapture capture;
        TForm9* bill = open(quantity < 0 ? 3 : 1);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        const QLocale c = QLocale::c();
        for (const auto& [field, value] : {std::pair{u"单价"_s, price}, std::pair{u"折扣"_s, discount},
                                           std::pair{u"领取数量"_s, quantity}}) {
            lines().SetRecNo(1);
            typeInCell(field, c.toString(value, 'g', 15), true);
        }
        lines().SetRecNo(1);
        QCOMPARE(lines().FieldByName(u"金额"_s)->DisplayText(), amount);
        QCOMPARE(bill->Edit6->text(), amount);
        QCOMPARE(bill->Edit7->text(), amount);
        bill->SpeedButton1->click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(fx.value(u"select 金额 from shanchaxin"_s).toDouble(), amount.toDouble());
        QCOMPARE(fx.value(u"select 此单金额 from kehumin"_s).toDouble(), amount.toDouble());
    }

    // The 金额 column of a new bill's lines, on the shop's two screens: the title and the largest amount
    // stand whole once the grid scrolls to them, and so do the goods' names, however long.
    void amountColumnShowsWhole_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366 × 768") << QSize(1366, 768);
        QTest::newRow("1024 × 768") << QSize(1024, 768);
    }
    void amountColumnShowsWhole() {
        QFETCH(QSize, screen);
        const QSize before = fx.form->size();
        fx.form->resize(screen);
        fx.sql(
            u"update kuchun set 名称 = '可口可乐零度无糖碳酸饮料整箱装特惠家庭分享装' where 编号 = '102'"_s);
        TForm9* bill = open(1);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        setLine(1, u"领取数量"_s, 999.0);
        setLine(1, u"单价"_s, 12345.67);
        addLine(u"可口可乐零度无糖碳酸饮料整箱装特惠家庭分享装"_s);
        Platform::DBGrid& grid = *bill->DBGrid1;
        const int amount = grid.columnOfField(u"金额"_s);
        const int name = grid.columnOfField(u"名称"_s);
        grid.scrollTo(grid.model()->index(0, amount));
        QVERIFY(bill->grab().save(QDir(startDir).filePath(u"billedits-%1.png"_s.arg(screen.width()))));
        const QHeaderView& header = *grid.horizontalHeader();
        QVERIFY(header.sectionSize(amount) >= header.fontMetrics().horizontalAdvance(u"金额"_s) +
                                                  2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin));
        lines().SetRecNo(1);
        QCOMPARE(lines().FieldByName(u"金额"_s)->DisplayText(), u"12333324.33"_s);
        QVERIFY(TestSupport::cellShownWhole(grid, 0, amount));
        QVERIFY(TestSupport::cellShownWhole(grid, 1, name));
        fx.form->resize(before);
    }
};

KV_WINDOW_TEST(TestBillEdits)
#include "tst_billedits.moc"
