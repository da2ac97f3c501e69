/*
 * Checks how Report::PrepareReport lays a design out into pages. It judges the result by each
 * prepared page's text and item rectangles. listReport builds the list design over a given number
 * of goods rows and answers the title variable through OnGetValue. The other tests build small
 * designs from the band and memo fixtures, each isolating one layout rule: numbering, row order,
 * headers and footers, empty values, the before-print hook, groups, master-detail links, growing
 * memos and custom paper. As the expected strings show, pageText joins a page's item texts with
 * newlines.
 */
#include "reportfixtures.h"

#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "tests/runner/testentry.h"

#include <QDate>
#include <QTest>

using namespace Platform;
using namespace ReportFixtures;

class TstReportLayout : public QObject {
    Q_OBJECT

    static Report* listReport(int rows, QObject* parent) {
        // Parented to the test object, so the report lives until the test object is destroyed, not
        // only to the end of the test.
        auto* report = new Report(parent);
        report->SetDesign(listDesign());
        report->SetDataSet(QStringLiteral("frxDBDataset1"), goods(rows));
        // Only "title" has a value; every other name gives a null QVariant.
        report->OnGetValue = [](const QString& name) {
            return name == QLatin1String("title") ? QVariant(QStringLiteral("商品资料表")) : QVariant();
        };
        return report;
    }

private slots:
    void pageNumbersKnowThePageCount_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // The list design fits 48 rows on the first page, so 60 rows take two pages and 110 take
        // three.
        QTest::newRow("one page") << 10 << 1;
        QTest::newRow("two pages") << 60 << 2;
        QTest::newRow("three pages") << 110 << 3;
    }
    void pageNumbersKnowThePageCount() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        Report* report = listReport(rows, this);
        QVERIFY(report->PrepareReport());
        QCOMPARE(report->PageCount(), pages);
        // Every page must show its own number and the final total, so the total is known even on
        // page 1. Each page's text is the failure message.
        for (int page = 1; page <= pages; ++page)
            QVERIFY2(report->Prepared().pageText(page - 1).contains(
                         QStringLiteral("第%1页，共%2页").arg(page).arg(pages)),
                     qPrintable(report->Prepared().pageText(page - 1)));
    }

    void everyRowPrintsOnceInOrderWithItsFormat() {
        Report* report = listReport(60, this);
        report->PrepareReport();
        // Both pages are joined so that one search covers all 60 rows.
        const QString text =
            report->Prepared().pageText(0) + QLatin1Char('\n') + report->Prepared().pageText(1);
        qsizetype position = 0;
        for (int i = 1; i <= 60; ++i) {
            // Row i prints its name and a price of 1.5 × i with two decimals; row 3, for example,
            // gives "商品3\n4.50".
            const QString line = QStringLiteral("商品%1\n%2").arg(i).arg(QString::number(1.5 * i, 'f', 2));
            const qsizetype found = text.indexOf(line, position);
            // Searching from the end of the previous match makes the rows appear in order.
            QVERIFY2(found >= position, qPrintable(line));
            position = found + line.size();
            // The trailing newline keeps 商品1 from matching 商品10 or 商品11.
            QCOMPARE(text.count(QStringLiteral("商品%1\n").arg(i)), 1);
        }
    }

    void pageNumberInARowIsThePageItLandsOn() {
        Report* report = listReport(60, this);
        // Replaces the master row memo with the line and page variables.
        report->Design().bands[2].objects[0].text = QStringLiteral("行[line]页[page]");
        report->PrepareReport();
        QCOMPARE(report->PageCount(), 2);
        // Row 48 is the last on page 1 and row 49 the first on page 2, so the page variable takes
        // the page where the row actually prints.
        QVERIFY(report->Prepared().pageText(0).contains(QStringLiteral("行48页1\n")));
        QVERIFY(report->Prepared().pageText(1).contains(QStringLiteral("行49页2\n")));
    }

    void titleOnFirstPageHeaderOnEvery() {
        Report* report = listReport(60, this);
        report->PrepareReport();
        // Page 1 starts with the title and then the column header; page 2 repeats only the header.
        QVERIFY(report->Prepared().pageText(0).startsWith(QStringLiteral("商品资料表\n名称\n单价")));
        QVERIFY(report->Prepared().pageText(1).startsWith(QStringLiteral("名称\n单价")));
        QVERIFY(!report->Prepared().pageText(1).contains(QStringLiteral("商品资料表")));
        // The print date in the footer is today's date in yyyy-MM-dd form.
        QVERIFY(report->Prepared().pageText(0).contains(
            QStringLiteral("打印日期:") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    void rowsStayAbovePageFooter() {
        Report* report = listReport(110, this);
        report->PrepareReport();
        // The page's printable rectangle inside the margins, in pixels.
        const QRectF content = report->Design().page.contentPx();
        // The page footer band is 20 high and sits at the bottom of the content area.
        const double footerTop = content.bottom() - 20;
        for (const PreparedPage& page : report->Prepared().pages) {
            for (const PageItem& item : page.items) {
                // Footer items are told apart by their leading text, that of the page number and
                // the print date.
                const bool footer = item.text.startsWith(QStringLiteral("第")) ||
                                    item.text.startsWith(QStringLiteral("打印日期"));
                if (footer)
                    QCOMPARE(item.rect.top(), footerTop);
                else
                    QVERIFY2(item.rect.bottom() <= footerTop + 0.01, qPrintable(item.text));
            }
        }
    }

    // Zero rows still give one page, with its title and footer but no rows.
    void emptyDataSetGivesOnePageWithTitleAndFooter() {
        Report* report = listReport(0, this);
        QVERIFY(report->PrepareReport());
        QCOMPARE(report->PageCount(), 1);
        const QString text = report->Prepared().pageText(0);
        QVERIFY(text.contains(QStringLiteral("商品资料表")));
        QVERIFY(text.contains(QStringLiteral("第1页，共1页")));
        QVERIFY(!text.contains(QStringLiteral("商品1")));
    }

    // A default Report has no bands. PrepareReport fails and produces no pages.
    void designWithoutBandsGivesNoPages() {
        Report report;
        QVERIFY(!report.PrepareReport());
        QCOMPARE(report.PageCount(), 0);
    }

    // An unknown variable and a missing field both print as empty, while the known variable is
    // substituted. The items come out in object order.
    void unknownVariablesAndFieldsPrintEmpty() {
        ReportDesign design;
        design.bands = {
            band(BandKind::ReportTitle, QStringLiteral("T"), 20,
                 {memo(QStringLiteral("A"), QRectF(0, 0, 300, 20), QStringLiteral("甲[nothing]乙")),
                  memo(QStringLiteral("B"), QRectF(0, 0, 300, 20), QStringLiteral("丙[ds.\"缺少\"]丁")),
                  memo(QStringLiteral("C"), QRectF(0, 0, 300, 20), QStringLiteral("[kehu]"))})};
        Report report;
        report.SetDesign(design);
        report.SetDataSet(QStringLiteral("ds"), goods(1));
        report.OnGetValue = [](const QString& name) {
            return name == QLatin1String("kehu") ? QVariant(QStringLiteral("姓名:张三")) : QVariant();
        };
        report.PrepareReport();
        QCOMPARE(report.Prepared().pageText(0), QStringLiteral("甲乙\n丙丁\n姓名:张三"));
    }

    void variableValuesAreNotExpandedAgain() {
        ReportDesign design;
        design.bands = {band(BandKind::PageHeader, QStringLiteral("H"), 20,
                             {memo(QStringLiteral("A"), QRectF(0, 0, 300, 20), QStringLiteral("[title1]"))})};
        Report report;
        report.SetDesign(design);
        // The returned value itself contains brackets. The output shows it verbatim, so
        // substitution is a single pass.
        report.OnGetValue = [](const QString&) { return QVariant(QStringLiteral("[药品清单]")); };
        report.PrepareReport();
        QCOMPARE(report.Prepared().pageText(0), QStringLiteral("[药品清单]"));
    }

    void beforePrintHookChangesObjects() {
        Report* report = listReport(3, this);
        int calls = 0;
        // Called once for each printed object before it is placed. Changes made here affect only
        // what is printed.
        report->OnBeforePrint = [&](ReportObject& object) {
            ++calls;
            if (object.name == QLatin1String("HeadPrice"))
                object.visible = false;
            if (object.name == QLatin1String("HeadName"))
                object.text = QStringLiteral("品名");
        };
        report->PrepareReport();
        const QString text = report->Prepared().pageText(0);
        QVERIFY(text.contains(QStringLiteral("品名")));
        QVERIFY(!text.contains(QStringLiteral("单价")));
        QCOMPARE(calls, 1 + 2 + 3 * 2 + 2); // title, header, three rows, footer
    }

    // Three rows whose category changes after the second row, so two groups are formed.
    void groupsBreakWhereTheConditionChanges() {
        auto source = std::make_shared<TableDataSource>(
            QStringList{QStringLiteral("类别"), QStringLiteral("名称"), QStringLiteral("金额")});
        source->addRow({QStringLiteral("饮料"), QStringLiteral("可乐"), 2.5});
        source->addRow({QStringLiteral("饮料"), QStringLiteral("雪碧"), 3.0});
        source->addRow({QStringLiteral("零食"), QStringLiteral("薯片"), 6.0});
        ReportDesign design;
        ReportBand header =
            band(BandKind::GroupHeader, QStringLiteral("G"), 20,
                 {memo(QStringLiteral("GH"), QRectF(0, 0, 200, 20), QStringLiteral("类别:[ds.\"类别\"]"))});
        // The group header's condition; a new group starts whenever its value differs from the
        // previous row's.
        header.condition = QStringLiteral("[ds.\"类别\"]");
        design.bands = {
            header,
            band(BandKind::MasterData, QStringLiteral("M"), 20,
                 {memo(QStringLiteral("N"), QRectF(0, 0, 200, 20), QStringLiteral("[line]. [ds.\"名称\"]"))},
                 QStringLiteral("ds")),
            band(BandKind::GroupFooter, QStringLiteral("GF"), 20,
                 {memo(QStringLiteral("GFT"), QRectF(0, 0, 200, 20), QStringLiteral("小计 [ds.\"类别\"]"))}),
            band(BandKind::Footer, QStringLiteral("F"), 20,
                 {memo(QStringLiteral("FT"), QRectF(0, 0, 200, 20),
                       QStringLiteral("合计 [SUM(ds.\"金额\")]"))}),
        };
        // With the "0.00" format the sum 2.5 + 3.0 + 6.0 prints as 11.50.
        design.bands[3].objects[0].displayFormat = QStringLiteral("0.00");
        Report report;
        report.SetDesign(design);
        report.SetDataSet(QStringLiteral("ds"), source);
        report.PrepareReport();
        QCOMPARE(report.Prepared().pageText(0),
                 QStringLiteral(
                     "类别:饮料\n1. 可乐\n2. 雪碧\n小计 饮料\n类别:零食\n3. 薯片\n小计 零食\n合计 11.50"));
    }

    void detailRowsFollowTheirMasterRow() {
        auto bills = std::make_shared<TableDataSource>(QStringList{QStringLiteral("单号")});
        bills->addRow({QStringLiteral("A1")});
        bills->addRow({QStringLiteral("A2")});
        auto lines =
            std::make_shared<TableDataSource>(QStringList{QStringLiteral("单号"), QStringLiteral("名称")});
        // Detail rows are out of master order: A2, A1, A2.
        lines->addRow({QStringLiteral("A2"), QStringLiteral("乙")});
        lines->addRow({QStringLiteral("A1"), QStringLiteral("甲")});
        lines->addRow({QStringLiteral("A2"), QStringLiteral("丙")});
        ReportBand detail =
            band(BandKind::DetailData, QStringLiteral("D"), 20,
                 {memo(QStringLiteral("DN"), QRectF(20, 0, 200, 20), QStringLiteral("[lines.\"名称\"]"))},
                 QStringLiteral("lines"));
        // Detail rows print under the master row whose 单号 equals theirs, in the detail source's
        // order: A1 gets 甲, and A2 gets 乙 then 丙.
        detail.linkField = QStringLiteral("单号");
        ReportDesign design;
        design.bands = {
            band(BandKind::MasterData, QStringLiteral("M"), 20,
                 {memo(QStringLiteral("MN"), QRectF(0, 0, 200, 20), QStringLiteral("[bills.\"单号\"]"))},
                 QStringLiteral("bills")),
            detail};
        Report report;
        report.SetDesign(design);
        report.SetDataSet(QStringLiteral("bills"), bills);
        report.SetDataSet(QStringLiteral("lines"), lines);
        report.PrepareReport();
        QCOMPARE(report.Prepared().pageText(0), QStringLiteral("A1\n甲\nA2\n乙\n丙"));
    }

    // A master band with no data set prints once, as a single row.
    void masterBandWithoutDataSetPrintsOnce() {
        ReportDesign design;
        design.bands = {band(BandKind::MasterData, QStringLiteral("M"), 20,
                             {memo(QStringLiteral("A"), QRectF(0, 0, 200, 20), QStringLiteral("一次"))})};
        Report report;
        report.SetDesign(design);
        report.PrepareReport();
        QCOMPARE(report.Prepared().pageText(0), QStringLiteral("一次"));
    }

    void growingMemoPushesTheNextBandDown() {
        // Sixty copies of one character in a memo 60 px wide, which has to wrap onto many lines.
        ReportObject note = memo(QStringLiteral("Note"), QRectF(0, 0, 60, 20), QString(60, QChar(0x5b57)));
        note.wordWrap = true;
        note.canGrow = true;
        ReportDesign design;
        design.bands = {band(BandKind::ReportTitle, QStringLiteral("T"), 20, {note}),
                        band(BandKind::MasterData, QStringLiteral("M"), 20,
                             {memo(QStringLiteral("After"), QRectF(0, 0, 60, 20), QStringLiteral("后"))})};
        Report report;
        report.SetDesign(design);
        report.PrepareReport();
        const QList<PageItem>& items = report.Prepared().pages[0].items;
        QCOMPARE(items.size(), 2);
        // With wordWrap and canGrow the memo grows well past its designed 20 px height.
        QVERIFY(items[0].rect.height() > 100);
        // The next band starts at the grown memo's bottom, not at its designed 20.
        QCOMPARE(items[1].rect.top(), items[0].rect.bottom());
    }

    void customPaperAndMargins() {
        ReportDesign design;
        design.page.widthMm = 210;
        design.page.heightMm = 140;
        // QMarginsF takes left, top, right, bottom, so 140 − 5 − 2 leaves 133 mm of height.
        design.page.marginsMm = QMarginsF(10, 5, 10, 2);
        design.bands = {
            band(BandKind::MasterData, QStringLiteral("M"), 100,
                 {memo(QStringLiteral("A"), QRectF(0, 0, 200, 20), QStringLiteral("[ds.\"名称\"]"))},
                 QStringLiteral("ds"))};
        Report report;
        report.SetDesign(design);
        report.SetDataSet(QStringLiteral("ds"), goods(5));
        report.PrepareReport();
        // 133 mm of room holds five bands of 100 px (26.5 mm) but not six.
        QCOMPARE(report.PageCount(), 1);
        // The first item sits at the content area's top-left corner: 10 mm from the left and 5 mm
        // from the top.
        QCOMPARE(report.Prepared().pages[0].items[0].rect.topLeft(), QPointF(mmToPx(10), mmToPx(5)));
        // Six bands need 159 mm, more than 133, so a second page starts.
        report.SetDataSet(QStringLiteral("ds"), goods(6));
        report.PrepareReport();
        QCOMPARE(report.PageCount(), 2);
    }
};

KV_TEST_WIDGETS(TstReportLayout)
#include "tst_reportlayout.moc"
