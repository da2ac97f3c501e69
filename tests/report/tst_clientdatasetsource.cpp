/*
 * Tests how a ClientDataSetSource offers a loaded ClientDataSet to reports. It checks the fields
 * under hidden, renamed or selected names, and the rows read through value and displayText, where
 * each field's DisplayFormat applies. Each test loads the three-row packet from linesPacket and
 * shapes the source. It then checks the source itself, the source seen through a filter, or the
 * page text a Report prepares from a master band bound to "frxDBDataset1".
 */
#include "reportfixtures.h"

#include "platform/dataset/clientdataset.h"
#include "platform/report/clientdatasetsource.h"
#include "platform/report/report.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;
using namespace ReportFixtures;

class TstClientDataSetSource : public QObject {
    Q_OBJECT

    static DataPacket linesPacket() {
        DataPacket p;
        // Five fields; the tests hide 码数 and rename 客户, so those two carry the name handling.
        p.fields = {{QStringLiteral("行号"), FieldType::Int, 0},
                    {QStringLiteral("名称"), FieldType::Text, 30},
                    {QStringLiteral("单价"), FieldType::Money, 0},
                    {QStringLiteral("客户"), FieldType::Text, 30},
                    {QStringLiteral("码数"), FieldType::Text, 10}};
        // The third price, 6.125, checks rounding under "0.00", where it is expected as "6.13".
        p.rows = {{qint64(1), QStringLiteral("可乐"), 2.5, QStringLiteral("张三"), QStringLiteral("L")},
                  {qint64(2), QStringLiteral("雪碧"), 3.0, QStringLiteral("李四"), QStringLiteral("M")},
                  {qint64(3), QStringLiteral("薯片"), 6.125, QStringLiteral("王五"), QStringLiteral("S")}};
        return p;
    }

private slots:
    void offersFieldsUnderTemplateNames() {
        ClientDataSet dataSet;
        dataSet.LoadPacket(linesPacket());
        dataSet.FieldByName(QStringLiteral("单价"))->DisplayFormat = QStringLiteral("0.00");
        ClientDataSetSource source(&dataSet);
        // Hiding drops 码数 from fieldNames. Renaming keeps 客户 in its place under the new name, so
        // the old name then looks up as -1.
        source.hideFields({QStringLiteral("码数")});
        source.renameField(QStringLiteral("客户"), QStringLiteral("客户名称"));
        QCOMPARE(source.fieldNames(), QStringList({QStringLiteral("行号"), QStringLiteral("名称"),
                                                   QStringLiteral("单价"), QStringLiteral("客户名称")}));
        QCOMPARE(source.rowCount(), 3);
        QCOMPARE(source.fieldIndex(QStringLiteral("客户")), -1);
        QCOMPARE(source.value(1, source.fieldIndex(QStringLiteral("客户名称"))).toString(),
                 QStringLiteral("李四"));
        // Column indexes count the offered fields, so 2 is 单价: under the dataset field's format,
        // 2.5 shows as 2.50 and 6.125 as 6.13.
        QCOMPARE(source.displayText(0, 2), QStringLiteral("2.50"));
        QCOMPARE(source.displayText(2, 2), QStringLiteral("6.13"));
        // 行号 has no DisplayFormat, so the integer shows as plain text.
        QCOMPARE(source.displayText(0, 0), QStringLiteral("1"));
    }

    void offersOnlyTheNamedFields() {
        ClientDataSet dataSet;
        dataSet.LoadPacket(linesPacket());
        ClientDataSetSource source(&dataSet);
        // The pair naming 不在数据集 matches no field and is dropped, which leaves three offered
        // fields.
        source.offerOnly({{QStringLiteral("客户"), QStringLiteral("客户名称")},
                          {QStringLiteral("行号"), QStringLiteral("行号")},
                          {QStringLiteral("单价"), QStringLiteral("jinhe")},
                          {QStringLiteral("不在数据集"), QStringLiteral("x")}});
        // In the dataset's order, whatever the order of the pairs; names compare without case.
        QCOMPARE(source.fieldNames(),
                 QStringList({QStringLiteral("行号"), QStringLiteral("jinhe"), QStringLiteral("客户名称")}));
        // Column 1 is 单价 offered as jinhe; value gives the raw 6.125, not formatted text.
        QCOMPARE(source.value(2, 1).toDouble(), 6.125);
    }

    // The dataset is never loaded: the source reports zero rows and no fields.
    void closedDataSetHasNoRows() {
        ClientDataSet dataSet;
        ClientDataSetSource source(&dataSet);
        QCOMPARE(source.rowCount(), 0);
        QVERIFY(source.fieldNames().isEmpty());
    }

    void masterBandRepeatsPerRowWithoutMovingTheWindowsRow() {
        ClientDataSet dataSet;
        dataSet.LoadPacket(linesPacket());
        dataSet.FieldByName(QStringLiteral("单价"))->DisplayFormat = QStringLiteral("0.00");
        // The current record is set before printing so the final check can see that reading the
        // rows for the band leaves it at 2.
        dataSet.SetRecNo(2);
        Report report;
        ReportDesign design;
        design.bands = {band(BandKind::MasterData, QStringLiteral("MasterData1"), 20,
                             {memo(QStringLiteral("A"), QRectF(0, 0, 300, 20),
                                   QStringLiteral("[frxDBDataset1.\"名称\"] [frxDBDataset1.\"单价\"] "
                                                  "[frxDBDataset1.\"客户名称\"][frxDBDataset1.\"码数\"]"))},
                             QStringLiteral("frxDBDataset1"))};
        report.SetDesign(design);
        // SetDataSet returns the source the report will read, so the hiding and renaming go on it
        // before PrepareReport. The hidden 码数 in the memo then prints as nothing after the
        // customer name.
        ClientDataSetSource& source = report.SetDataSet(QStringLiteral("frxDBDataset1"), &dataSet);
        source.hideFields({QStringLiteral("码数")});
        source.renameField(QStringLiteral("客户"), QStringLiteral("客户名称"));
        report.PrepareReport();
        QCOMPARE(report.Prepared().pageText(0),
                 QStringLiteral("可乐 2.50 张三\n雪碧 3.00 李四\n薯片 6.13 王五"));
        QCOMPARE(dataSet.RecNo(), 2);
    }

    void filteredDataSetPrintsItsVisibleRows() {
        ClientDataSet dataSet;
        dataSet.LoadPacket(linesPacket());
        // Only 雪碧 (3.0) and 薯片 (6.125) pass the filter, so the source's row 0 is 雪碧.
        dataSet.SetFilter(QStringLiteral("单价 > 2.8"));
        dataSet.SetFiltered(true);
        ClientDataSetSource source(&dataSet);
        QCOMPARE(source.rowCount(), 2);
        QCOMPARE(source.displayText(0, 1), QStringLiteral("雪碧"));
    }
};

KV_TEST_WIDGETS(TstClientDataSetSource)
#include "tst_clientdatasetsource.moc"
