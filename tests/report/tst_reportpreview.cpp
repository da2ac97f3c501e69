#include "reportfixtures.h"

#include "platform/report/designcanvas.h"
#include "platform/report/report.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

using namespace Platform;
using namespace ReportFixtures;

class TstReportPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<Report> m_report;

    static void trigger(QWidget* window, const char* name) {
        auto* action = window->findChild<QAction*>(QLatin1String(name));
        QVERIFY2(action, name);
        action->trigger();
    }

private slots:
    void init() {
        m_report = std::make_unique<Report>();
        m_report->SetDesign(listDesign());
        m_report->SetDataSet(QStringLiteral("frxDBDataset1"), goods(110));
        m_report->OnGetValue = [](const QString& name) {
            return name == QLatin1String("title") ? QVariant(QStringLiteral("商品资料表")) : QVariant();
        };
        QVERIFY(m_report->PrepareReport());
    }

    void showsEveryPreparedPage() {
        ReportPreview preview(m_report.get());
        preview.show();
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
        QVERIFY(preview.findNext(QStringLiteral("商品100")));
        QCOMPARE(preview.currentPage(), 3);
        QVERIFY(preview.findNext(QStringLiteral("第")));
        QCOMPARE(preview.currentPage(), 1); // after the last page the search starts again at the first
        QVERIFY(preview.findNext(QStringLiteral("第")));
        QCOMPARE(preview.currentPage(), 2);
        QVERIFY(!preview.findNext(QStringLiteral("不存在的文字")));
        QCOMPARE(preview.currentPage(), 2);
        QVERIFY(
            preview.findChild<QLabel*>(QStringLiteral("status"))->text().contains(QStringLiteral("未找到")));
    }

    void loadingAMissingDesignEmptiesThePreview() {
        ReportPreview preview(m_report.get());
        preview.show();
        QVERIFY(!preview.loadDesign(QStringLiteral("/nonexistent/report/xiao.fr3")));
        QCOMPARE(preview.pageCount(), 0);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(window == &preview || !window->isVisible()); // no message
    }

    void editOpensTheDesignerAndShowsItsChange() {
        ReportPreview preview(m_report.get());
        preview.show();
        bool designerSeen = false;
        QTimer::singleShot(0, this, [&] {
            auto* designer = qobject_cast<ReportDesigner*>(QApplication::activeModalWidget());
            if (!designer)
                return;
            designerSeen = true;
            designer->canvas()->select(0, -1);
            designer->addObject(ObjectKind::Memo);
            designer->accept();
        });
        trigger(&preview, "actionEdit");
        QVERIFY(designerSeen);
        QVERIFY(m_report->Prepared().pageText(0).contains(QStringLiteral("Memo1")));
        QCOMPARE(preview.view()->pageCount(), 3);
    }
};

QTEST_MAIN(TstReportPreview)
#include "tst_reportpreview.moc"
