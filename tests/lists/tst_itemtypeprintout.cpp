// The income and expense type printout: the current A1 as header line, "共N页" on every page, rendered
// to PDF.

#include "backoffice/masterdata/lists/itemtypeprintout.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/preparedreport.h"
#include "rules/providers/catalogue.h"
#include "tests/lists/livefixture.h"
#include "tests/runner/testentry.h"

#include <QApplication>
#include <QFile>

using namespace Kavrel;

class TestItemTypePrintout : public QObject {
    Q_OBJECT
    ListsLiveFixture live;
    std::unique_ptr<Platform::ClientDataSet> list;

    void openList() {
        // Each test reseeds shouzhileixin before calling this, so the new dataset opens on the
        // rows just written.
        list = std::make_unique<Platform::ClientDataSet>();
        list->SetRemoteServer(live.client.get());
        list->ProviderName = Rules::Providers::kIncomeTypes;
        list->CommandText = u"Select * from shouzhileixin"_qs;
        list->Open();
    }

private slots:
    // One database and server serve the whole class; a test that needs rows reseeds the table
    // itself.
    void initTestCase() { live.start(u"itemtypes"_qs); }
    void cleanupTestCase() {
        // The dataset goes first because it holds live.client, which stop resets.
        list.reset();
        live.stop();
    }

    void headerLineIsTheCurrentA1() {
        QVERIFY(live.exec(u"update baobiao set A1 = ?"_qs, {u"和平路门市部"_qs}));
        // Each call reads A1 afresh: after the second update the header line is the new value, not
        // the first one.
        QCOMPARE(ReadReportHeaderLine(live.client.get()), u"和平路门市部"_qs);
        QVERIFY(live.exec(u"update baobiao set A1 = ?"_qs, {u"新华街分店"_qs}));
        QCOMPARE(ReadReportHeaderLine(live.client.get()), u"新华街分店"_qs);
    }

    void onePage() {
        QVERIFY(live.exec(u"delete from shouzhileixin"_qs));
        QVERIFY(live.exec(
            u"insert into shouzhileixin (项目编号, 项目名称, 备注) values ('01', '房租', '每月')"_qs));
        openList();
        ItemTypePrintout printout(list.get());
        // One row fits one page, so Prepare returns 1 and that page reads 第1页， together with 共1页.
        QCOMPARE(printout.Prepare(u"和平路门市部"_qs), 1);
        const QString page = printout.Report().Prepared().pageText(0);
        QVERIFY2(page.contains(u"和平路门市部"_qs), qPrintable(page));
        QVERIFY(page.contains(u"收支类型表"_qs));
        QVERIFY(page.contains(u"第1页，"_qs));
        QVERIFY(page.contains(u"共1页"_qs));
        QVERIFY(page.contains(u"打印日期："_qs));
        QVERIFY(page.contains(u"房租"_qs));
    }

    void twoPagesShowTheCountOnBoth() {
        QVERIFY(live.exec(u"delete from shouzhileixin"_qs));
        // Sixty rows are meant to overflow one page; then every page must show the same total
        // Prepare returned, its own number counted from 1, the header line and the column title.
        for (int i = 1; i <= 60; ++i)
            QVERIFY(live.exec(u"insert into shouzhileixin (项目编号, 项目名称) values (?, ?)"_qs,
                              {QString::number(i), u"项目%1"_qs.arg(i)}));
        openList();
        ItemTypePrintout printout(list.get());
        const int pages = printout.Prepare(u"新华街分店"_qs);
        QVERIFY(pages >= 2);
        for (int p = 0; p < pages; ++p) {
            const QString text = printout.Report().Prepared().pageText(p);
            QVERIFY2(text.contains(u"共%1页"_qs.arg(pages)), qPrintable(text));
            QVERIFY(text.contains(u"第%1页，"_qs.arg(p + 1)));
            QVERIFY(text.contains(u"新华街分店"_qs));
            QVERIFY(text.contains(u"项目编号"_qs));
        }
        const QString pdf = QDir(QCoreApplication::applicationDirPath()).filePath(u"itemtypes.pdf"_qs);
        // The export is checked only by the file's first five bytes, the PDF signature.
        QVERIFY(printout.Report().ExportToPdf(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
    }
};

KV_TEST_WIDGETS(TestItemTypePrintout)
#include "tst_itemtypeprintout.moc"
