/*
 * Tests the cross-tab from several sides: CrossTabData gathering cells by row key and column,
 * measureCrossTab with CrossTabGrid::columnBlocks sizing columns and splitting them into blocks,
 * and a Report printing the table over pages. CrossTabReport builds a design with a title, a
 * master band holding only the cross-tab, and a page footer. Its OnBeforePrint hook clears the
 * cross-tab, hands it to the test's fill and counts the calls. Printed cells are picked out by
 * their FrameAll frame and headers by bold type, and printedBlocks regroups them so a wide table's
 * column blocks can be checked.
 */
#include "reportfixtures.h"

#include "platform/report/crosstab.h"
#include "platform/report/report.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;
using namespace ReportFixtures;

class TstCrossTab : public QObject {
    Q_OBJECT

    // A report whose only data object is a cross-tab that the hook fills, as the list windows do.
    struct CrossTabReport {
        Report report;
        // Set by each test before PrepareReport; the hook calls it on every print of a cross-tab
        // object.
        std::function<void(CrossTabData&)> fill;
        int fills = 0;

        CrossTabReport() {
            ReportDesign design;
            design.bands = {
                band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 30,
                     {memo(QStringLiteral("Title"), QRectF(0, 0, 700, 28), QStringLiteral("供应商资料表"),
                           Qt::AlignCenter)}),
                band(BandKind::MasterData, QStringLiteral("MasterData1"), 30,
                     {makeCrossTab(QStringLiteral("Cross1"), QRectF(0, 5, 0, 20),
                                   font(QStringLiteral("Arial"), 10))}),
                band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 20,
                     {memo(QStringLiteral("PageNo"), QRectF(0, 0, 300, 20),
                           QStringLiteral("第[page]页，共[Totalpages#]页"))}),
            };
            report.SetDesign(design);
            // Clearing first means each fill starts from an empty table.
            report.OnBeforePrint = [this](ReportObject& object) {
                if (object.kind != ObjectKind::CrossTab)
                    return;
                ++fills;
                object.crossTab->clear();
                fill(*object.crossTab);
            };
        }
        // Keeps the items framed on all sides, which these tests take as the cross-tab's cells, in
        // the page's item order.
        QList<PageItem> cells(int page) const {
            QList<PageItem> result;
            for (const PageItem& item : report.Prepared().pages[page].items)
                if (item.frame == FrameAll)
                    result.append(item);
            return result;
        }
    };

private slots:
    void columnsKeepFirstAddedOrderRowsAscend() {
        CrossTabData data;
        data.addValue(10, QStringLiteral("名称"), QStringLiteral("十"));
        data.addValue(2, QStringLiteral("编号"), QStringLiteral("B2"));
        data.addValue(2, QStringLiteral("名称"), QStringLiteral("二"));
        data.addValue(9, QStringLiteral("金额"), QStringLiteral("9.00"));
        // Columns keep the order of their first addValue. Row keys sort as 2, 9, 10, though they
        // arrive as 10, 2, 2, 9.
        QCOMPARE(data.columns(),
                 QStringList({QStringLiteral("名称"), QStringLiteral("编号"), QStringLiteral("金额")}));
        QCOMPARE(data.rowKeys(), QList<QVariant>({2, 9, 10}));
        // A row with no value for a column gives an empty string.
        QCOMPARE(data.cell(10, QStringLiteral("编号")), QString());
        // The same row and column again replaces the cell and adds no row, so the count stays 3.
        data.addValue(2, QStringLiteral("名称"), QStringLiteral("贰"));
        QCOMPARE(data.cell(2, QStringLiteral("名称")), QStringLiteral("贰"));
        QCOMPARE(data.rowCount(), 3);
    }

    void printsHeadersThenCellsRowByRow() {
        CrossTabReport r;
        r.fill = [](CrossTabData& data) {
            for (int n = 0; n < 3; ++n) {
                data.addValue(n, QStringLiteral("编号"), QStringLiteral("G%1").arg(n));
                data.addValue(n, QStringLiteral("供应商名称"), QStringLiteral("供应商%1").arg(n));
                data.addValue(n, QStringLiteral("进货金额"), QString::number(100.0 * n, 'f', 2));
            }
        };
        r.report.PrepareReport();
        // The single cross-tab object is printed once, so the hook runs once.
        QCOMPARE(r.fills, 1);
        QCOMPARE(r.report.PageCount(), 1);
        // The page text holds the title, the three headers, each row's cells left to right, then
        // the footer as page 1 of 1.
        QCOMPARE(r.report.Prepared().pageText(0),
                 QStringLiteral(
                     "供应商资料表\n编号\n供应商名称\n进货金额\nG0\n供应商0\n0.00\nG1\n供应商1\n100.00\n"
                     "G2\n供应商2\n200.00\n第1页，共1页"));
        const QList<PageItem> cells = r.cells(0);
        // 3 headers plus 3 rows of 3 cells gives 12.
        QCOMPARE(cells.size(), 12);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(cells[i].font.bold());
            QCOMPARE(cells[i].alignment, Qt::Alignment(Qt::AlignCenter));
        }
        for (int i = 3; i < cells.size(); ++i) {
            QVERIFY(!cells[i].font.bold());
            QVERIFY(cells[i].alignment & Qt::AlignRight);
        }
        // Cells of a row share its top, columns follow each other without gaps.
        QCOMPARE(cells[3].rect.top(), cells[5].rect.top());
        QCOMPARE(cells[3].rect.right(), cells[4].rect.left());
        // The first row of cells starts exactly at the headers' bottom edge.
        QCOMPARE(cells[0].rect.bottom(), cells[3].rect.top());
        r.report.RenderPage(0, 120).save(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/report-crosstab.png"));
    }

    void cellWidthIsCappedAndLongTextWraps() {
        CrossTabReport r;
        r.fill = [](CrossTabData& data) {
            // A 60-character text, far wider than the 200 px cap checked below.
            data.addValue(0, QStringLiteral("备注"), QString(60, QChar(0x5907)));
            data.addValue(0, QStringLiteral("短"), QStringLiteral("1"));
        };
        r.report.PrepareReport();
        const QList<PageItem> cells = r.cells(0);
        QCOMPARE(cells.size(), 4);
        QCOMPARE(cells[0].rect.width(), 200.0);
        QVERIFY(cells[1].rect.width() < 60);
        // The long value wraps to more than three header heights, and the short cell beside it
        // takes the same row height.
        QVERIFY(cells[2].rect.height() > 3 * cells[0].rect.height());
        QCOMPARE(cells[3].rect.height(), cells[2].rect.height());
    }

    void trailingBlanksWidenTheirColumn() {
        CrossTabData data;
        // The 33 trailing blanks are measured, so this column ends up more than twice as wide as
        // one holding the bare character.
        data.addValue(0, QStringLiteral("费用名称"), QStringLiteral("药") + QString(33, QLatin1Char(' ')));
        data.addValue(0, QStringLiteral("名称"), QStringLiteral("药"));
        const CrossTabGrid grid = measureCrossTab(data, font(), 1000);
        QVERIFY(grid.columnWidths[0] > 2 * grid.columnWidths[1]);
    }

    void longListBreaksDownPagesWithHeadersRepeated() {
        CrossTabReport r;
        r.fill = [](CrossTabData& data) {
            // 120 rows are enough to overflow a page, which the check just below requires.
            for (int n = 0; n < 120; ++n) {
                data.addValue(n, QStringLiteral("编号"),
                              QStringLiteral("R%1").arg(n, 3, 10, QLatin1Char('0')));
                data.addValue(n, QStringLiteral("名称"), QStringLiteral("名称%1").arg(n));
            }
        };
        r.report.PrepareReport();
        const int pages = r.report.PageCount();
        QVERIFY(pages >= 2);
        QString all;
        for (int page = 0; page < pages; ++page) {
            const QString text = r.report.Prepared().pageText(page);
            // Every page repeats the headers right before its first R cell.
            QVERIFY2(text.contains(QStringLiteral("编号\n名称\nR")), qPrintable(text.left(80)));
            QVERIFY(text.contains(QStringLiteral("第%1页，共%2页").arg(page + 1).arg(pages)));
            all += text;
        }
        // Across all pages each row prints exactly once: none lost or doubled at a page break.
        for (int n = 0; n < 120; ++n)
            QCOMPARE(all.count(QStringLiteral("R%1\n").arg(n, 3, 10, QLatin1Char('0'))), 1);
        // The footer band is 20 high at the content's bottom, so cells must end above it.
        const double footerTop = r.report.Design().page.contentPx().bottom() - 20;
        for (const PageItem& cell : r.cells(0))
            QVERIFY(cell.rect.bottom() <= footerTop + 0.01);
    }

    void wideTableContinuesWithTheRemainingColumns() {
        CrossTabReport r;
        r.fill = [](CrossTabData& data) {
            for (int n = 0; n < 2; ++n)
                for (int c = 0; c < 12; ++c)
                    data.addValue(n, QStringLiteral("第%1列很长的标题").arg(c, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("值%1-%2").arg(n).arg(c));
        };
        r.report.PrepareReport();
        const QRectF content = r.report.Design().page.contentPx();
        const QList<PageItem> cells = r.cells(0);
        // Every one of the 12 columns appears on page 0 with its header and both rows (36 cells).
        // Columns that do not fit go below, not onto a new page.
        QCOMPARE(cells.size(), 12 * 3);
        for (const PageItem& cell : cells)
            QVERIFY(cell.rect.right() <= content.right() + 0.01);
        const QString text = r.report.Prepared().pageText(0);
        qsizetype position = 0;
        // Each header is found after the previous one, so the headers print in column order.
        for (int c = 0; c < 12; ++c) {
            const qsizetype found =
                text.indexOf(QStringLiteral("第%1列").arg(c, 2, 10, QLatin1Char('0')), position);
            QVERIFY(found > position);
            position = found;
        }
        // The second group of columns starts again at the left edge, below the first.
        const auto second = std::find_if(cells.begin() + 1, cells.end(), [&](const PageItem& item) {
            return item.font.bold() && item.rect.left() == content.left();
        });
        QVERIFY(second != cells.end());
        QVERIFY(second->rect.top() > cells.first().rect.bottom());
    }

    // Widths of 100 report pixels per unit, 7 units across.
    void blocksOfAWideTable_data() {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<QList<int>>>("blocks");
        QTest::newRow("fits: one block")
            << QList<int>{1, 2, 3} << QList<int>{0, 1} << QList<QList<int>>{{0, 1, 2}};
        QTest::newRow("no keys: consecutive runs")
            << QList<int>{3, 3, 3} << QList<int>{} << QList<QList<int>>{{0, 1}, {2}};
        // With 7 units: 1+2+3 fills 6, so column 3 starts a new block. The keys take 3, and 3+2+2
        // = 7, so columns 3 and 4 join them. Column 5 then goes with the keys in a third block.
        QTest::newRow("keys lead every further block")
            << QList<int>{1, 2, 3, 2, 2, 3} << QList<int>{0, 1}
            << QList<QList<int>>{{0, 1, 2}, {0, 1, 3, 4}, {0, 1, 5}};
        // Key 3 is already printed in the first block (1+3+3 = 7), so it leads only the later
        // block: 1+2+1+2 = 6.
        QTest::newRow("a name past the first block leads the later ones only")
            << QList<int>{1, 3, 3, 2, 1, 2} << QList<int>{0, 3} << QList<QList<int>>{{0, 1, 2}, {0, 3, 4, 5}};
        // The keys take 4 units and column 2 takes 4, so 8 exceeds 7, yet column 2 still prints
        // beside the keys, alone. Column 3 follows in its own block.
        QTest::newRow("a column too wide beside the keys goes alone")
            << QList<int>{2, 2, 4, 1} << QList<int>{0, 1} << QList<QList<int>>{{0, 1}, {0, 1, 2}, {0, 1, 3}};
    }
    void blocksOfAWideTable() {
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, keys);
        CrossTabGrid grid;
        for (int units : widths)
            grid.columnWidths.append(100.0 * units);
        grid.keyColumns = keys;
        // 700 is the width the blocks must fit; the result lists column indexes per block.
        QTEST(grid.columnBlocks(700), "blocks");
    }

    void wideTableRepeatsItsKeyColumnsInEveryBlock() {
        const QStringList keys{QStringLiteral("编号"), QStringLiteral("名称")};
        auto value = [](int row, const QString& column) {
            return QStringLiteral("%1·%2").arg(column).arg(row);
        };
        // 名称 is put after the second long column, so it is a key lying away from the front of the
        // table.
        QStringList columns{QStringLiteral("编号"), QStringLiteral("条码")};
        for (int c = 0; c < 12; ++c) {
            columns.append(QStringLiteral("第%1列很长的标题").arg(c, 2, 10, QLatin1Char('0')));
            if (c == 1)
                columns.append(QStringLiteral("名称"));
        }
        CrossTabReport r;
        r.fill = [&](CrossTabData& data) {
            for (int n = 0; n < 4; ++n)
                for (const QString& column : columns)
                    data.addValue(n, column, value(n, column));
            // The extra key names no column; every later block must still start with exactly 编号
            // and 名称.
            data.setKeyColumns(keys + QStringList{QStringLiteral("不在表中")});
        };
        r.report.PrepareReport();
        const QList<PrintedBlock> blocks = printedBlocks(r.report.Prepared());
        QVERIFY(blocks.size() >= 3);
        QCOMPARE(blocks.first().headers, columns.first(blocks.first().headers.size()));
        QStringList printed = blocks.first().headers;
        for (qsizetype b = 1; b < blocks.size(); ++b) {
            const PrintedBlock& block = blocks[b];
            QCOMPARE(block.headers.first(2), keys);
            QVERIFY(block.headers.size() > 2);
            printed += block.headers.mid(2);
            QCOMPARE(block.rows.size(), 4);
            for (const QStringList& cells : block.rows) {
                // The row number is read back from the first cell's text after "·", then every
                // cell must match its own header and row.
                const int row = int(cells.first().section(QStringLiteral("·"), 1).toInt());
                for (qsizetype c = 0; c < cells.size(); ++c)
                    QCOMPARE(cells[c], value(row, block.headers[c]));
            }
        }
        // The first block's headers plus each later block's non-key headers rebuild the column
        // list in order, so no column is missing or repeated.
        QCOMPARE(printed, columns);
        const double right = r.report.Design().page.contentPx().right();
        for (const PageItem& cell : r.cells(0))
            QVERIFY(cell.rect.right() <= right + 0.01);
        r.report.RenderPage(0, 60).save(QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/report-crosstab-keys.png"));
    }

    void emptyCrossTabPrintsNothing() {
        CrossTabReport r;
        r.fill = [](CrossTabData&) {};
        r.report.PrepareReport();
        // With nothing filled, the title and footer still make one page, but no cells print.
        QCOMPARE(r.report.PageCount(), 1);
        QVERIFY(r.cells(0).isEmpty());
    }
};

KV_TEST_WIDGETS(TstCrossTab)
#include "tst_crosstab.moc"
