/*
 * Drives ReportPreview over a report that init prepares from the list design with 110 goods rows,
 * which gives three pages. Tests fire the window's actions by object name through trigger. The
 * dialogs those actions open are answered through MessageCapture.onDialog, and chooseFile types a
 * path into a file dialog and accepts it. The checks cover showing and paging, text search with
 * wrap-around, loading and editing designs, writing PDFs and the proposed PDF path. Every preview
 * is built on the same prepared report, so actions that reload or edit change what later checks in
 * that test see.
 */
#include "reportfixtures.h"

#include "platform/report/designcanvas.h"
#include "platform/report/report.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportxml.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/testfiles.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Platform;
using namespace ReportFixtures;

class TstReportPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<Report> m_report;

    // QVERIFY2 inside this void helper only returns from the helper, so a missing action fails the
    // test while the caller keeps running.
    static void trigger(QWidget* window, const char* name) {
        auto* action = window->findChild<QAction*>(QLatin1String(name));
        QVERIFY2(action, name);
        action->trigger();
    }

    // The next file dialog, of that mode, is answered with the path typed into its name box.
    static void chooseFile(MessageCapture& capture, QFileDialog::AcceptMode mode, const QString& path) {
        // mode and path are captured by value because the handler runs later, when the dialog
        // opens.
        capture.onDialog = [mode, path](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            QVERIFY(files);
            // A dialog of the wrong mode, open instead of save or the reverse, fails the test.
            QCOMPARE(files->acceptMode(), mode);
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            dialog.accept();
        };
    }

private slots:
    void init() {
        m_report = std::make_unique<Report>();
        m_report->SetDesign(listDesign());
        m_report->SetDataSet(QStringLiteral("frxDBDataset1"), goods(110));
        m_report->OnGetValue = [](const QString& name) {
            return name == QLatin1String("title") ? QVariant(QStringLiteral("商品资料表")) : QVariant();
        };
        // Preparing here means every test starts with pages already laid out.
        QVERIFY(m_report->PrepareReport());
    }

    void showsEveryPreparedPage() {
        ReportPreview preview(m_report.get());
        preview.show();
        // 110 rows give three pages, and currentPage counts from 1.
        QCOMPARE(preview.view()->pageCount(), 3);
        QCOMPARE(preview.currentPage(), 1);
        preview.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/report-preview.png"));
    }

    void navigatesBetweenPages() {
        ReportPreview preview(m_report.get());
        preview.show();
        trigger(&preview, "actionNext");
        QCOMPARE(preview.currentPage(), 2);
        trigger(&preview, "actionLast");
        QCOMPARE(preview.currentPage(), 3);
        // Next on the last page, like Prior on the first below, leaves the page unchanged.
        trigger(&preview, "actionNext");
        QCOMPARE(preview.currentPage(), 3);
        trigger(&preview, "actionFirst");
        QCOMPARE(preview.currentPage(), 1);
        trigger(&preview, "actionPrior");
        QCOMPARE(preview.currentPage(), 1);
    }

    void findGoesToThePageWithTheText() {
        ReportPreview preview(m_report.get());
        preview.show();
        // Row 100 falls on page 3.
        QVERIFY(preview.findNext(QStringLiteral("商品100")));
        QCOMPARE(preview.currentPage(), 3);
        // "第" is in every page's footer, so each search moves one page on from the current one.
        QVERIFY(preview.findNext(QStringLiteral("第")));
        QCOMPARE(preview.currentPage(), 1); // after the last page the search starts again at the first
        QVERIFY(preview.findNext(QStringLiteral("第")));
        QCOMPARE(preview.currentPage(), 2);
        // A failed search keeps the current page and reports the miss in the status label.
        QVERIFY(!preview.findNext(QStringLiteral("不存在的文字")));
        QCOMPARE(preview.currentPage(), 2);
        QVERIFY(
            preview.findChild<QLabel*>(QStringLiteral("status"))->text().contains(QStringLiteral("未找到")));
    }

    void loadingAMissingDesignEmptiesThePreview() {
        ReportPreview preview(m_report.get());
        preview.show();
        // A file that does not exist makes loading fail and clears the pages. No message box may
        // be shown.
        QVERIFY(!preview.loadDesign(QStringLiteral("/nonexistent/report/xiao.fr3")));
        QCOMPARE(preview.pageCount(), 0);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(window == &preview || !window->isVisible()); // no message
    }

    void editOpensTheDesignerAndShowsItsChange() {
        ReportPreview preview(m_report.get());
        preview.show();
        MessageCapture capture;
        // The designer opens as a dialog. The handler adds a memo to band 0 and accepts.
        capture.onDialog = [](QDialog& dialog) {
            auto* designer = qobject_cast<ReportDesigner*>(&dialog);
            QVERIFY(designer);
            designer->canvas()->select(0, -1);
            designer->addObject(ObjectKind::Memo);
            designer->accept();
        };
        trigger(&preview, "actionEdit");
        QCOMPARE(capture.dialogs, QStringList{QStringLiteral("ReportDesigner")});
        // After the designer is accepted, the report is prepared again, so the new memo prints.
        QVERIFY(m_report->Prepared().pageText(0).contains(QStringLiteral("Memo1")));
        QCOMPARE(preview.view()->pageCount(), 3);
    }

    void findAsksForTheText() {
        ReportPreview preview(m_report.get());
        preview.show();
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            auto* input = qobject_cast<QInputDialog*>(&dialog);
            QVERIFY(input);
            input->setTextValue(QStringLiteral("商品60"));
            input->accept();
        };
        trigger(&preview, "actionFind");
        // 商品60 is on page 2, because page 1 holds rows 1 to 48.
        QCOMPARE(capture.dialogs, QStringList{QStringLiteral("FindDialog")});
        QCOMPARE(preview.currentPage(), 2);
    }

    void openLoadsTheChosenDesign() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.fr3"));
        ReportDesign design = listDesign();
        // Removing the master data band leaves no rows, so the design fills one page.
        design.bands.removeAt(2); // no rows: one page
        QVERIFY(saveDesign(path, design));
        ReportPreview preview(m_report.get());
        preview.show();
        MessageCapture capture;
        chooseFile(capture, QFileDialog::AcceptOpen, path);
        trigger(&preview, "actionOpen");
        QCOMPARE(capture.dialogs, QStringList{QStringLiteral("OpenDesignDialog")});
        // Opening a design also sets it as the report's file.
        QCOMPARE(m_report->FileName(), path);
        QCOMPARE(preview.pageCount(), 1);
    }

    // 保存 writes the prepared pages as a PDF where the file dialog says; the template stays as it was.
    void saveWritesThePagesAsPdfAndLeavesTheTemplate() {
        QTemporaryDir dir;
        const QString design = dir.filePath(QStringLiteral("report/list.fr3"));
        // The template is saved first, so its bytes can be compared after the PDF is written.
        QVERIFY(m_report->SaveToFile(design));
        const QByteArray before = TestSupport::readFile(design);
        ReportPreview preview(m_report.get());
        preview.show();
        MessageCapture capture;
        chooseFile(capture, QFileDialog::AcceptSave,
                   dir.filePath(QStringLiteral("商品资料表"))); // ".pdf" is added
        trigger(&preview, "actionSave");
        QCOMPARE(capture.dialogs, QStringList{QStringLiteral("SavePdfDialog")});
        const QString text = TestSupport::pdfText(dir.filePath(QStringLiteral("商品资料表.pdf")));
        QVERIFY2(text.contains(QStringLiteral("商品资料表")) && text.contains(QStringLiteral("商品100")),
                 qPrintable(text));
        // Writing the PDF leaves the template's bytes and the report's file name unchanged.
        QCOMPARE(TestSupport::readFile(design), before);
        QCOMPARE(m_report->FileName(), design);
    }

    void saveThatCannotWriteSaysWhy() {
        ReportPreview preview(m_report.get());
        MessageCapture capture;
        // Called without showing the window; a path that cannot be written gives one message that
        // starts with 保存失败.
        QVERIFY(!preview.savePdf(QStringLiteral("/nonexistent/folder/list.pdf")));
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY2(capture.last().text.startsWith(QStringLiteral("保存失败")), qPrintable(capture.last().text));
    }

    // The name 保存 proposes: the report's own name and the bill number, in the documents folder.
    void proposedName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("templateFile");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        // Without a title, the template's base name is used, followed by the number.
        QTest::newRow("template and bill number")
            << QString() << QStringLiteral("/shop/report/shoukuan.fr3") << QStringLiteral("20240315SK00001")
            << QStringLiteral("shoukuan-20240315SK00001.pdf");
        // A document title is used in place of the template's base name.
        QTest::newRow("title before template")
            << QStringLiteral("住院清单") << QStringLiteral("/r/x.fr3") << QStringLiteral("20240315ZY001")
            << QStringLiteral("住院清单-20240315ZY001.pdf");
        // With no title, template or number, the design's name "List" is used alone.
        QTest::newRow("design held in the window")
            << QString() << QString() << QString() << QStringLiteral("List.pdf");
        // Characters that cannot appear in file names become underscores, and the number is
        // trimmed, so " 12*3 " becomes "12_3".
        QTest::newRow("no file name characters")
            << QStringLiteral("商品/资料:表?") << QString() << QStringLiteral(" 12*3 ")
            << QStringLiteral("商品_资料_表_-12_3.pdf");
    }
    void proposedName() {
        QFETCH(QString, title);
        QFETCH(QString, templateFile);
        QFETCH(QString, number);
        m_report->Design().name = QStringLiteral("List");
        m_report->SetFileName(templateFile);
        m_report->SetDocumentTitle(title);
        m_report->SetDocumentNumber(number);
        // proposedPdfPath can be called on a const preview.
        const ReportPreview preview(m_report.get());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QFETCH(QString, name);
        // The proposed file always sits in the user's writable documents folder.
        QCOMPARE(preview.proposedPdfPath(), QDir(documents).filePath(name));
    }
};

KV_WINDOW_TEST(TstReportPreview)
#include "tst_reportpreview.moc"
