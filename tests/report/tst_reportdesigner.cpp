/*
 * Exercises the report designer window the way a user would. Each test starts from a fresh Report
 * that holds the list design and three goods rows, opens a ReportDesigner on it at zoom 1, and
 * drives its canvas with synthetic mouse and key events. The results are checked mostly in the
 * Report's design, and in a few of the designer's named child widgets. Tests that need a file name
 * or a different paper width build a second designer on the same Report. Questions the designer
 * asks are answered through MessageCapture, and cleanup destroys the designer before the report it
 * was given.
 */
#include "reportfixtures.h"

#include "platform/report/designcanvas.h"
#include "platform/report/propertypanel.h"
#include "platform/report/report.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportxml.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace Platform;
using namespace ReportFixtures;

// Qt Test runs init before each private slot and cleanup after it, so every test begins from the
// same three-row report.
class TstReportDesigner : public QObject {
    Q_OBJECT

    std::unique_ptr<Report> m_report;
    // Built on m_report.get(), so it has to go away before m_report does, which is the order
    // cleanup keeps.
    std::unique_ptr<ReportDesigner> m_designer;

    DesignCanvas* canvas() const { return m_designer->canvas(); }
    const ReportDesign& design() const { return m_report->Design(); }

    // Simulates a left-button drag in canvas widget pixels, rounded by toPoint. The extra move to
    // the midpoint gives the canvas more than one move event between press and release.
    void drag(const QPointF& from, const QPointF& to) {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from.toPoint());
        QTest::mouseMove(canvas(), ((from + to) / 2).toPoint());
        QTest::mouseMove(canvas(), to.toPoint());
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to.toPoint());
    }

private slots:
    void init() {
        m_report = std::make_unique<Report>();
        m_report->SetDesign(listDesign());
        // The data set name has to match the field references in the design's memos, such as the
        // one checked in propertyPanelEditsTheSelectedObject.
        m_report->SetDataSet(QStringLiteral("frxDBDataset1"), goods(3));
        m_designer = std::make_unique<ReportDesigner>(m_report.get());
        m_designer->show();
        // Mouse events sent before the window is exposed could reach a canvas that has not been
        // laid out yet.
        QVERIFY(QTest::qWaitForWindowExposed(m_designer.get()));
        canvas()->setZoom(1.0); // the mouse moves below are in page pixels
    }
    // The designer is reset first because it was handed a raw pointer to the report.
    void cleanup() {
        m_designer.reset();
        m_report.reset();
    }

    // However small the screen, the designer opens inside its available area, and it can be resized.
    void opensWithinTheScreenAndResizes() {
        // availableGeometry leaves out the parts of the screen that the desktop reserves for
        // itself.
        const QRect area = m_designer->screen()->availableGeometry();
        // frameGeometry includes the window frame, so the whole window, title bar too, must fit.
        // On failure the message prints its position and size.
        QVERIFY2(area.contains(m_designer->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3×%4")
                                .arg(m_designer->x())
                                .arg(m_designer->y())
                                .arg(m_designer->frameGeometry().width())
                                .arg(m_designer->frameGeometry().height())));
        // Equal minimum and maximum sizes would mean a fixed-size window.
        QVERIFY(m_designer->minimumSize() != m_designer->maximumSize());
        // Shrinks by 40×30 and expects that exact size, which fails if a minimum size larger than
        // that is enforced.
        const QSize smaller = m_designer->size() - QSize(40, 30);
        m_designer->resize(smaller);
        QCOMPARE(m_designer->size(), smaller);
    }

    // On a small screen the page opens zoomed out to the width of the page area, so that its right edge
    // shows; a page that fits stays at 100 %.
    void opensWithThePageWidthInView_data() {
        QTest::addColumn<double>("paperMm");
        QTest::addColumn<bool>("zoomedOut");
        // 210 mm is the A4 width; 100 mm is expected to fit at 100 %.
        QTest::newRow("A4 on a small screen") << 210.0 << true;
        QTest::newRow("narrow paper") << 100.0 << false;
    }
    void opensWithThePageWidthInView() {
        QFETCH(double, paperMm);
        QFETCH(bool, zoomedOut);
        // The fixture's designer already opened at the old width, so a second designer is built
        // after the width changes.
        m_report->Design().page.widthMm = paperMm;
        ReportDesigner designer(m_report.get());
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        auto* pageArea = designer.findChild<QScrollArea*>(QStringLiteral("pageArea"));
        QVERIFY(pageArea);
        // The zoom drops below 1 exactly in the rows marked zoomedOut.
        QCOMPARE(designer.canvas()->zoom() < 1.0, zoomedOut);
        // In both rows the scaled page must be no wider than the scroll area's viewport.
        QVERIFY2(designer.canvas()->width() <= pageArea->viewport()->width(),
                 qPrintable(QStringLiteral("page %1 px, area %2 px")
                                .arg(designer.canvas()->width())
                                .arg(pageArea->viewport()->width())));
        if (zoomedOut) // a picture of the designer on a small screen for a person to look at
            designer.grab().save(QCoreApplication::applicationDirPath() +
                                 QStringLiteral("/report-designer-small.png"));
    }

    void dragMovesAnObject_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("actual size") << 1.0;
        QTest::newRow("zoomed in") << 2.0;
    }
    // objectArea and bandArea give on-screen rectangles, so drag offsets are multiplied by the
    // zoom. The design should then move by the same 30×4 units at either zoom.
    void dragMovesAnObject() {
        QFETCH(double, zoom);
        canvas()->setZoom(zoom);
        const QRectF before = design().bands[2].objects[0].rect; // the master band's name memo
        const QPointF start = canvas()->objectArea(2, 0).center();
        drag(start, start + QPointF(30, 4) * zoom);
        QCOMPARE(canvas()->selectedBand(), 2);
        QCOMPARE(canvas()->selectedObject(), 0);
        // The stored rect is in design units, so it moves by exactly (30, 4) whatever the zoom.
        QCOMPARE(design().bands[2].objects[0].rect, before.translated(30, 4));
        QVERIFY(m_designer->isModified());
        // The property panel's X box follows the drag without any further event.
        QCOMPARE(m_designer->findChild<QDoubleSpinBox*>(QStringLiteral("objectX"))->value(), before.x() + 30);
        if (zoom == 1.0) // a picture of the designer for a person to look at
            m_designer->grab().save(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/report-designer.png"));
    }

    void dragOnTheCornerResizes() {
        const QRectF before = design().bands[2].objects[1].rect;
        // One pixel inside the bottom-right corner, so the press lands on the object's corner
        // rather than just outside it.
        const QPointF corner = canvas()->objectArea(2, 1).bottomRight() - QPointF(1, 1);
        drag(corner, corner + QPointF(25, 12));
        const QRectF after = design().bands[2].objects[1].rect;
        QCOMPARE(after.topLeft(), before.topLeft());
        // A corner drag keeps the top-left fixed and grows the size by the drag distance; at zoom
        // 1 one pixel is one unit.
        QCOMPARE(after.size(), before.size() + QSizeF(25, 12));
    }

    void dropOnAnotherBandMovesTheObjectThere() {
        const QPointF start = canvas()->objectArea(2, 0).center();
        // The distance between the tops of band 1 and band 2, so the drop lands at the same offset
        // inside band 1.
        const double up = canvas()->bandArea(2).top() - canvas()->bandArea(1).top();
        drag(start, start - QPointF(0, up));
        // Band 2 held two objects; after the move only one is left there.
        QCOMPARE(design().bands[2].objects.size(), 1);
        QCOMPARE(design().bands[1].objects.last().name, QStringLiteral("Name"));
        // The moved memo is stored relative to its new band, with its top at 0.
        QCOMPARE(design().bands[1].objects.last().rect.top(), 0.0);
        QCOMPARE(canvas()->selectedBand(), 1);
    }

    void bandEdgeDragChangesItsHeight() {
        const QRectF area = canvas()->bandArea(2);
        // The press is on the band's bottom line, 5 px in from its right edge.
        drag(QPointF(area.right() - 5, area.bottom()), QPointF(area.right() - 5, area.bottom() + 15));
        // The band was 20 high; dragging its edge 15 px down at zoom 1 gives 35.
        QCOMPARE(design().bands[2].height, 35.0);
    }

    void clickOnEmptyBandSelectsTheBand() {
        const QRectF area = canvas()->bandArea(0);
        // Near the right edge of band 0 at mid height, a point where the test expects no object.
        QTest::mouseClick(canvas(), Qt::LeftButton, {},
                          QPoint(int(area.right()) - 3, int(area.center().y())));
        QCOMPARE(canvas()->selectedBand(), 0);
        // -1 means the band itself is selected, with no object.
        QCOMPARE(canvas()->selectedObject(), -1);
    }

    void propertyPanelEditsTheSelectedObject() {
        canvas()->select(2, 0);
        auto* text = m_designer->findChild<QPlainTextEdit*>(QStringLiteral("objectText"));
        QCOMPARE(text->toPlainText(), QStringLiteral("[frxDBDataset1.\"名称\"]"));
        text->setPlainText(QStringLiteral("品名:[frxDBDataset1.\"名称\"]"));
        // frame0 and frame3 are the checkboxes that the check below maps to FrameLeft and
        // FrameBottom.
        m_designer->findChild<QCheckBox*>(QStringLiteral("frame0"))->setChecked(true);
        m_designer->findChild<QCheckBox*>(QStringLiteral("frame3"))->setChecked(true);
        m_designer->findChild<QCheckBox*>(QStringLiteral("fontBold"))->setChecked(true);
        // Index 1 of the horizontal alignment box is expected to give AlignHCenter.
        m_designer->findChild<QComboBox*>(QStringLiteral("alignHorizontal"))->setCurrentIndex(1);
        const ReportObject& object = design().bands[2].objects[0];
        QCOMPARE(object.text, QStringLiteral("品名:[frxDBDataset1.\"名称\"]"));
        QCOMPARE(object.frame, FrameLeft | FrameBottom);
        QVERIFY(object.font.bold());
        QVERIFY(object.alignment & Qt::AlignHCenter);
        // Preparing the report shows that the panel's edits reach the printed output: the second
        // goods row reads with the new prefix.
        m_report->PrepareReport();
        QVERIFY(m_report->Prepared().pageText(0).contains(QStringLiteral("品名:商品2")));
    }

    void addsAndDeletesObjectsAndBands() {
        // Selecting band 2 with no object makes it the target. The new memo becomes its third
        // object, index 2, under the first free memo name.
        canvas()->select(2, -1);
        const QString memo = m_designer->addObject(ObjectKind::Memo);
        QCOMPARE(memo, QStringLiteral("Memo1"));
        QCOMPARE(design().bands[2].objects.last().name, memo);
        QCOMPARE(canvas()->selectedObject(), 2);
        // Delete removes the selected memo, bringing band 2 back to its two objects.
        QTest::keyClick(canvas(), Qt::Key_Delete);
        QCOMPARE(design().bands[2].objects.size(), 2);

        canvas()->select(2, -1);
        // The group header is inserted at the selected band's index 2, which pushes the master
        // data band to index 3.
        const QString group = m_designer->addBand(BandKind::GroupHeader);
        QCOMPARE(design().bands[2].name, group);
        QCOMPARE(design().bands[3].kind, BandKind::MasterData);
        const QString summary = m_designer->addBand(BandKind::ReportSummary);
        QCOMPARE(design().bands.last().name, summary);
        const QString title = m_designer->addBand(BandKind::ReportTitle);
        QCOMPARE(design().bands[1].name, title); // after the existing title, before the page header
        // The title band just added is the selection. Deleting it leaves the four list bands plus
        // the group header and summary, six in all.
        m_designer->deleteSelection();
        QCOMPARE(design().bands.size(), 6);
        // findBand is not const, hence the const_cast on the shared design.
        QVERIFY(!const_cast<ReportDesign&>(design()).findBand(title));
    }

    void aDesignHeldInTheWindowKeepsItsChangeWithoutAFile() {
        // With no file name set, save has nowhere to write and returns false.
        QVERIFY(!m_designer->save());
        m_designer->addObject(ObjectKind::Line);
        m_designer->close();
        m_designer.reset();
        // The added line is still in the Report's design after the designer is closed and
        // destroyed.
        QVERIFY(const_cast<ReportDesign&>(design()).findObject(QStringLiteral("Line1")));
    }

    void closingAChangedTemplateAsksToSave_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        // Answering yes writes the template; answering no leaves no file.
        QTest::newRow("yes") << int(IdYes) << true;
        QTest::newRow("no") << int(IdNo) << false;
    }
    void closingAChangedTemplateAsksToSave() {
        QFETCH(int, answer);
        QFETCH(bool, written);
        QTemporaryDir dir;
        // The file sits in a subfolder the fresh temporary directory does not have yet, so the yes
        // row also shows that saving creates the folder.
        const QString path = dir.filePath(QStringLiteral("report/jinhuo.fr3"));
        m_report->SetFileName(path);
        MessageCapture capture;
        // The queued answer is given to the next message box instead of waiting for a person.
        capture.answers << answer;
        ReportDesigner designer(m_report.get());
        designer.show();
        designer.addObject(ObjectKind::Memo);
        designer.findChild<QAction*>(QStringLiteral("actionClose"))->trigger();
        // Exactly one question is asked, with this text.
        QCOMPARE(capture.texts(), QStringList{QStringLiteral("报表已修改，要保存吗?")});
        QCOMPARE(QFile::exists(path), written);
        // The window closes whichever answer is given.
        QVERIFY(!designer.isVisible());
    }

    // Without a file name, closing a changed design asks nothing, because there is nowhere to save
    // it.
    void closingAHeldDesignAsksNothing() {
        MessageCapture capture;
        m_designer->addObject(ObjectKind::Memo);
        m_designer->findChild<QAction*>(QStringLiteral("actionClose"))->trigger();
        QVERIFY(capture.shown.isEmpty());
    }

    void saveWritesTheTemplate() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("xiao.fr3"));
        m_report->SetFileName(path);
        // This designer is never shown; save works on a hidden window.
        ReportDesigner designer(m_report.get());
        designer.canvas()->select(0, -1);
        designer.addObject(ObjectKind::Memo);
        QVERIFY(designer.save());
        ReportDesign saved;
        QVERIFY(loadDesign(path, &saved));
        // The written file loads back equal to the in-memory design, including the new memo.
        QVERIFY(saved == design());
        QVERIFY(saved.findObject(QStringLiteral("Memo1")));
    }
};

KV_WINDOW_TEST(TstReportDesigner)
#include "tst_reportdesigner.moc"
