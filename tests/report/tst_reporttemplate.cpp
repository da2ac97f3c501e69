/*
 * Exercises Report end to end: loading and saving templates, preparing pages from bound data sets,
 * rendering pages to images, exporting to PDF and printing through a QPrinter set to PDF output.
 * Each test builds its own Report and gives it a design, either from the fixtures or from a file.
 * It binds data and callbacks, mostly through setUpReport, and calls PrepareReport before it
 * counts, reads or renders pages. PDF text is read back with pdfText, and a test is skipped when
 * that returns a null string. Tests that read the shipped templates need KV_SOURCE_DIR and are
 * skipped without it.
 */
#include "reportfixtures.h"

#include "platform/report/crosstab.h"
#include "platform/report/report.h"
#include "platform/report/reportxml.h"
#include "tests/support/testfiles.h"
#include "tests/runner/testentry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Platform;
using namespace ReportFixtures;
using TestSupport::pdfText;

namespace {

// Extends listDesign with page settings, a pixel-sized framed and filled title, a line, a picture,
// a wrapped growing memo and a cross-tab summary, so that the save/load round trip has these to
// compare. Indexing bands[0] to bands[2] and inserting at 3 assumes listDesign has at least three
// bands and an object in the first.
ReportDesign richDesign() {
    ReportDesign design = listDesign();
    design.page.widthMm = 210;
    design.page.heightMm = 140;
    design.page.orientation = QPageLayout::Portrait;
    design.page.marginsMm = QMarginsF(10, 5, 10, 2);
    design.page.printerName = QStringLiteral("票据打印机");
    design.page.copies = 2;
    ReportObject& title = design.bands[0].objects[0];
    title.font = font(QStringLiteral("黑体"), 14, true);
    // A pixel size set after font() replaces the size given there, so the round trip must also
    // carry a pixel-sized font.
    title.font.setPixelSize(19);
    title.frame = FrameTop | FrameBottom;
    title.frameWidth = 2;
    title.fill = QColor(240, 240, 240);
    title.textColor = QColor(20, 20, 120);
    ReportObject rule;
    rule.kind = ObjectKind::Line;
    rule.name = QStringLiteral("Rule");
    // Zero height makes this a horizontal rule across the band.
    rule.rect = QRectF(0, 19, 700, 0);
    design.bands[1].objects.append(rule);
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("Logo");
    picture.rect = QRectF(650, 0, 40, 28);
    // A filled 8×8 image gives the picture real pixel data to serialise and to compare after
    // loading.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    picture.picture = image;
    design.bands[0].objects.append(picture);
    // The text spans two lines and holds a [line#] expression; with wordWrap and canGrow the memo
    // can grow taller than its 20-unit rect.
    ReportObject note = memo(QStringLiteral("Note"), QRectF(320, 0, 200, 20),
                             QStringLiteral("备注\n第二行 [line#]"), Qt::AlignRight | Qt::AlignBottom);
    note.wordWrap = true;
    note.canGrow = true;
    note.autoWidth = false;
    design.bands[2].objects.append(note);
    // The summary band goes in at index 3, and the maxCellWidth set below belongs to its
    // cross-tab.
    design.bands.insert(3, band(BandKind::ReportSummary, QStringLiteral("Summary"), 20,
                                {makeCrossTab(QStringLiteral("Cross1"), QRectF(0, 0, 600, 20), font())}));
    design.bands[3].objects[0].maxCellWidth = 150;
    return design;
}

} // namespace

// m_dir lives and dies with the test object, so scratch files do not outlive the run; outputs
// meant for a person to look at go to the application directory instead.
class TstReportTemplate : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Binds goods(rows) as frxDBDataset1, answers only the variable "title" and gives a null
    // QVariant for any other name. It also refills each cross-tab just before it prints. The round
    // trip sets up both reports this way so their prepared pages can be compared item by item.
    void setUpReport(Report& report, int rows) {
        report.SetDataSet(QStringLiteral("frxDBDataset1"), goods(rows));
        report.OnGetValue = [](const QString& name) {
            return name == QLatin1String("title") ? QVariant(QStringLiteral("商品资料表")) : QVariant();
        };
        report.OnBeforePrint = [](ReportObject& object) {
            if (object.kind == ObjectKind::CrossTab) {
                // Clearing first leaves exactly one value in the cross-tab each time it prints.
                object.crossTab->clear();
                object.crossTab->addValue(0, QStringLiteral("医药费"), QStringLiteral("12.00"));
            }
        };
    }

private slots:
    // A missing file makes LoadFromFile fail and empties the design set just before, yet FileName
    // still reports the path. PrepareReport then fails with no pages, and ExportToPdf still
    // succeeds without showing any window.
    void missingTemplateLeavesAnEmptyReportSilently() {
        Report report;
        report.SetDesign(listDesign());
        const QString path = m_dir.filePath(QStringLiteral("report/xiao.fr3"));
        QVERIFY(!report.LoadFromFile(path));
        QVERIFY(report.Design().isEmpty());
        QCOMPARE(report.FileName(), path);
        QVERIFY(!report.PrepareReport());
        QCOMPARE(report.PageCount(), 0);
        const QString pdf = m_dir.filePath(QStringLiteral("empty.pdf"));
        QVERIFY(report.ExportToPdf(pdf));
        QVERIFY(QApplication::topLevelWidgets().isEmpty()); // no message box
    }

    // The file has a TfrxReport root that the loader does not accept as a design, so loading
    // fails, the design is emptied and ErrorString explains why.
    void foreignFileIsNotADesign() {
        const QString path = m_dir.filePath(QStringLiteral("foreign.fr3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><TfrxReport Version=\"4\"><TfrxReportPage/></TfrxReport>");
        file.close();
        Report report;
        report.SetDesign(listDesign());
        QVERIFY(!report.LoadFromFile(path));
        QVERIFY(report.Design().isEmpty());
        QVERIFY(!report.ErrorString().isEmpty());
    }

    void saveThenLoadGivesTheSameDesignAndPages() {
        const QString path = m_dir.filePath(QStringLiteral("saved/report/xiao.fr3")); // folder made on save
        Report original;
        original.SetDesign(richDesign());
        setUpReport(original, 30);
        QVERIFY2(original.SaveToFile(path), qPrintable(original.ErrorString()));
        QCOMPARE(original.FileName(), path);

        Report loaded;
        setUpReport(loaded, 30);
        QVERIFY2(loaded.LoadFromFile(path), qPrintable(loaded.ErrorString()));
        // Equality of the whole design shows that every property set by richDesign survives saving
        // and loading.
        QVERIFY(loaded.Design() == original.Design());

        QVERIFY(original.PrepareReport());
        QVERIFY(loaded.PrepareReport());
        // More than one page ensures the per-page comparison covers page breaks, not just a single
        // page.
        QVERIFY(original.PageCount() > 1);
        QCOMPARE(loaded.PageCount(), original.PageCount());
        // For each page the text, every item's rect and font, and the rendered image must match;
        // QImage equality compares pixel data.
        for (int page = 0; page < original.PageCount(); ++page) {
            QCOMPARE(loaded.Prepared().pageText(page), original.Prepared().pageText(page));
            const QList<PageItem>& a = original.Prepared().pages[page].items;
            const QList<PageItem>& b = loaded.Prepared().pages[page].items;
            QCOMPARE(b.size(), a.size());
            for (int i = 0; i < a.size(); ++i) {
                QCOMPARE(b[i].rect, a[i].rect);
                QCOMPARE(b[i].font, a[i].font);
            }
            QCOMPARE(loaded.RenderPage(page), original.RenderPage(page));
        }
    }

    // With 60 goods rows the list design fills exactly two pages. The PDF is written to the
    // application directory rather than m_dir so that it is kept after the run.
    void pdfCarriesPageNumbersAndChineseText() {
        Report report;
        report.SetDesign(listDesign());
        setUpReport(report, 60);
        QVERIFY(report.PrepareReport());
        QCOMPARE(report.PageCount(), 2);
        const QString pdf =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report-list.pdf"));
        QVERIFY2(report.ExportToPdf(pdf), qPrintable(report.ErrorString()));
        const QString text = pdfText(pdf);
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        // pdftotext separates pages with form feeds, so splitting on '\f' gives one string per
        // page.
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 2);
        QVERIFY2(pages[0].contains(QStringLiteral("第1页，共2页")), qPrintable(pages[0].right(200)));
        QVERIFY(pages[1].contains(QStringLiteral("第2页，共2页")));
        QVERIFY(pages[0].contains(QStringLiteral("商品资料表")));
        // The trailing space keeps this from matching 商品10 to 商品19.
        QVERIFY(pages[0].contains(QStringLiteral("商品1 ")));
        QVERIFY(pages[0].contains(QStringLiteral("1.50")));
        QVERIFY(pages[1].contains(QStringLiteral("商品60")));
        QVERIFY(pages[1].contains(QStringLiteral("90.00")));

        // A picture of the first page for a person to look at.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            const QString stem =
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report-page1"));
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                               QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem});
            QVERIFY(QFile::exists(stem + QStringLiteral(".png")));
        }
    }

    // PrintTo drives the same code a real printer would, but here the QPrinter writes a PDF, so
    // the pages can be read back.
    void printingGoesThroughThePrinterPath() {
        Report report;
        report.SetDesign(listDesign());
        setUpReport(report, 60);
        report.PrepareReport();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputFileName(pdf);
        report.PrintTo(printer);
        const QString text = pdfText(pdf);
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY(text.contains(QStringLiteral("第2页，共2页")));
        // pdftotext ends each page with a form feed, so two of them mean two printed pages.
        QCOMPARE(text.count(QLatin1Char('\f')), 2);
    }

    // 110 rows give three pages, and a page range of 2 to 2 must print only the middle one: its
    // footer shows 第2页，共3页, and the footers of pages 1 and 3 are absent.
    void printPageRangeLimitsThePages() {
        Report report;
        report.SetDesign(listDesign());
        setUpReport(report, 110);
        report.PrepareReport();
        QCOMPARE(report.PageCount(), 3);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(QStringLiteral("range.pdf"));
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        report.PrintTo(printer);
        const QString text = pdfText(pdf);
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY(text.contains(QStringLiteral("第2页，共3页")));
        QVERIFY(!text.contains(QStringLiteral("第1页")));
        QVERIFY(!text.contains(QStringLiteral("第3页")));
    }

    // A title in the 隶书 family must still leave visible glyphs on the rendered page. The test
    // counts pixels darker than mid-grey inside the memo's area and requires more than 100.
    void chineseFamiliesFallBackToAnInstalledFont() {
        Report report;
        ReportDesign design;
        design.bands = {band(BandKind::ReportTitle, QStringLiteral("T"), 40,
                             {memo(QStringLiteral("A"), QRectF(0, 0, 300, 40), QStringLiteral("隶书标题"))})};
        design.bands[0].objects[0].font = font(QStringLiteral("隶书"), 20);
        report.SetDesign(design);
        report.PrepareReport();
        const QImage image = report.RenderPage(0);
        // The memo's rect is shifted by 10 mm on each axis, converted with mmToPx, to find it on
        // the rendered page image.
        const QRect area = QRectF(mmToPx(10), mmToPx(10), 300, 40).toRect();
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        QVERIFY2(dark > 100, "the Chinese title left no ink");
    }

    // Loads the shipped xiao.fr3 and binds the bill lines as frxDBDataset1 and the header as
    // frxDBDataset2. It then checks the header fields and a line amount on the single page, where
    // 7.5 must print as 7.50 and 12.5 as 12.50. The page is also saved as report-bill.png for a
    // person to look at.
    void sampleBillTemplatePrintsABill() {
        const QString source = qEnvironmentVariable("KV_SOURCE_DIR");
        if (source.isEmpty())
            QSKIP("KV_SOURCE_DIR is not set");
        // The column names are kept exactly as written, since the template's fields are matched
        // against them.
        auto lines = std::make_shared<TableDataSource>(
            QStringList{QStringLiteral("行号"), QStringLiteral("编号"), QStringLiteral("名称"),
                        QStringLiteral("shulian"), QStringLiteral("单价"), QStringLiteral("jinhe")});
        lines->addRow({1, QStringLiteral("0001"), QStringLiteral("可口可乐"), 2.0, 2.5, 5.0});
        lines->addRow({2, QStringLiteral("0002"), QStringLiteral("雪碧"), 3.0, 2.5, 7.5});
        // The header source is built with TableDataSource::record from name/value pairs.
        const auto header = std::make_shared<TableDataSource>(
            TableDataSource::record({{QStringLiteral("客户名称"), QStringLiteral("张三")},
                                     {QStringLiteral("单据号"), QStringLiteral("20100105XS00001")},
                                     {QStringLiteral("人民币大写"), QStringLiteral("壹拾贰元伍角零分")},
                                     {QStringLiteral("合计金额"), 12.5}}));
        Report report;
        QVERIFY2(report.LoadFromFile(source + QStringLiteral("/report/xiao.fr3")),
                 qPrintable(report.ErrorString()));
        report.SetDataSet(QStringLiteral("frxDBDataset1"), lines);
        report.SetDataSet(QStringLiteral("frxDBDataset2"), header);
        QVERIFY(report.PrepareReport());
        QCOMPARE(report.PageCount(), 1);
        const QString text = report.Prepared().pageText(0);
        for (const QString& expected :
             {QStringLiteral("第1页，共1页"), QStringLiteral("客户：张三"),
              QStringLiteral("单据号：20100105XS00001"), QStringLiteral("可口可乐"), QStringLiteral("7.50"),
              QStringLiteral("人民币大写：壹拾贰元伍角零分"), QStringLiteral("合计金额：12.50")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        report.RenderPage(0, 120).save(QCoreApplication::applicationDirPath() +
                                       QStringLiteral("/report-bill.png"));
    }

    // Loads every .fr3 in the source report folder and checks that each prepares to one page with
    // goods(3) bound. The folder is pinned to 18 files, so adding or removing a template changes
    // this count.
    void everyTemplateOfTheReportFolderLoads() {
        const QString source = qEnvironmentVariable("KV_SOURCE_DIR");
        if (source.isEmpty())
            QSKIP("KV_SOURCE_DIR is not set");
        const QDir folder(source + QStringLiteral("/report"));
        const QStringList files = folder.entryList({QStringLiteral("*.fr3")}, QDir::Files);
        QCOMPARE(files.size(), 18); // fourteen trade bills, four settlement bills
        for (const QString& file : files) {
            Report report;
            QVERIFY2(report.LoadFromFile(folder.filePath(file)), qPrintable(file + report.ErrorString()));
            report.SetDataSet(QStringLiteral("frxDBDataset1"), goods(3));
            // The settlement bills print their title from the variable "title", as their windows give it.
            report.OnGetValue = [&report](const QString& name) {
                // Capturing report by reference is fine here because the lambda only runs inside
                // PrepareReport during this loop pass, while report is alive.
                return name == QLatin1String("title") ? QVariant(report.Design().name) : QVariant();
            };
            QVERIFY(report.PrepareReport());
            QCOMPARE(report.PageCount(), 1);
            QVERIFY2(report.Prepared().pageText(0).contains(report.Design().name), qPrintable(file));
            // The || applies the goods-row check only to files whose names start with 'x'; the
            // others pass it whatever they print.
            QVERIFY(report.Prepared().pageText(0).contains(QStringLiteral("商品3")) ||
                    !file.startsWith(QLatin1Char('x')));
        }
    }

    // PrinterInstalled must agree with what QPrinterInfo lists. A named printer that does not
    // exist makes Print fail with an error on any machine.
    void printerPresenceIsReported() {
        QCOMPARE(Report::PrinterInstalled(), !QPrinterInfo::availablePrinterNames().isEmpty());
        Report named;
        named.SetDesign(listDesign());
        PrintOptions options;
        options.printerName = QStringLiteral("不存在的打印机");
        QVERIFY(!named.Print(options));
        QVERIFY(!named.ErrorString().isEmpty());
        // Print() without options is only called when no printer is installed, so the test never
        // sends a job to a real printer; in that case the exact Chinese error text is required.
        if (!Report::PrinterInstalled()) {
            Report report;
            report.SetDesign(listDesign());
            report.PrepareReport();
            QVERIFY(!report.Print());
            QCOMPARE(report.ErrorString(), QStringLiteral("系统没有安装打印机!"));
        }
    }
};

// The class is declared in this .cpp, so the moc output included after the entry macro supplies
// its Q_OBJECT code.
KV_TEST_WIDGETS(TstReportTemplate)
#include "tst_reporttemplate.moc"
