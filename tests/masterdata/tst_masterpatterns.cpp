// The master-data patterns without a server: search texts, title sorting, picks into an asking window,
// the grid printout's cells and its PDF, the customer's price classes.

#include "backoffice/masterdata/common/gridprintout.h"
#include "backoffice/masterdata/common/pickmode.h"
#include "backoffice/masterdata/common/titleclicksort.h"
#include "backoffice/masterdata/core/priceclass.h"
#include "backoffice/masterdata/core/searchquery.h"
#include "billstandin.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/crosstab.h"
#include "platform/report/report.h"
#include "tests/runner/windowtest.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Platform::FieldType;

namespace {

std::unique_ptr<ClientDataSet> customers() {
    auto data = std::make_unique<ClientDataSet>();
    data->AddField(u"编号"_s, FieldType::Text, 20);
    data->AddField(u"姓名"_s, FieldType::Text, 20)->DisplayLabel = u"客户名称"_s;
    Platform::Field* sales = data->AddField(u"F1"_s, FieldType::Money);
    sales->DisplayLabel = u"销售金额"_s;
    sales->DisplayFormat = u"0.00"_s;
    data->AddField(u"F5"_s, FieldType::Money)->DisplayLabel = u"累计结欠"_s;
    data->AddField(u"日期"_s, FieldType::DateTime);
    data->AddField(u"拼音码"_s, FieldType::Text, 20)->Visible = false;
    data->CreateDataSet();
    auto add = [&](const QString& code, const QString& name, double f1, double f5) {
        data->Append();
        data->FieldByName(u"编号"_s)->SetAsString(code);
        data->FieldByName(u"姓名"_s)->SetAsString(name);
        data->FieldByName(u"F1"_s)->SetAsFloat(f1);
        data->FieldByName(u"F5"_s)->SetAsFloat(f5);
        data->FieldByName(u"日期"_s)->SetAsDateTime(QDateTime(QDate(2010, 1, 5), QTime(14, 30)));
        data->FieldByName(u"拼音码"_s)->SetAsString(u"HIDDENPY"_s);
        data->Post();
    };
    add(u"K01"_s, u"张三"_s, 1234.5, 1234567.89);
    add(u"K02"_s, u"李四"_s, 20, 0);
    add(u"K03"_s, u"王五"_s, 0.125, -3);
    return data;
}

} // namespace

class TestMasterPatterns : public QObject {
    Q_OBJECT

private slots:
    void searchBindsTheTextOncePerColumn() {
        const QList<SearchMode> modes{{u"编号名称"_s, {u"名称"_s, u"编号"_s}, 200, {}},
                                      {u"手机"_s, {u"手机"_s}, 0, u"编号"_s}};
        BoundQuery q = BuildSearchQuery(u"gonyinshan"_s, modes, u"编号名称"_s, u"  o'k  "_s);
        QVERIFY(!q.sql.contains(u"o'k"_s));
        QCOMPARE(q.values, QVariantList({u"%o'k%"_s, u"%o'k%"_s}));
        QVERIFY(q.sql.endsWith(u" limit 200"_s));
        q = BuildSearchQuery(u"gonyinshan"_s, modes, u"手机"_s, u"50%_\\"_s);
        QCOMPARE(q.values, QVariantList({u"%50\\%\\_\\\\%"_s}));
        QVERIFY(q.sql.endsWith(u" order by 编号"_s));
        QVERIFY(!q.sql.contains(u"limit"_s));
        // A typed mode that is no item lists everything.
        q = BuildSearchQuery(u"gonyinshan"_s, modes, u"其它"_s, u"x"_s);
        QCOMPARE(q.sql, u"select * from gonyinshan"_s);
        QVERIFY(q.values.isEmpty());
    }

    void sortAlternatesAcrossColumnsAndDropKeepsTheFlag() {
        auto data = customers();
        auto state = std::make_shared<SortState>();
        TitleClickSort sort(data.get(), state, {{u"客户名称"_s, u"姓名"_s}});
        sort.TitleClick(u"销售金额"_s); // no such field: nothing
        QCOMPARE(state->flag, 0);
        sort.TitleClick(u"F1"_s);
        QCOMPARE(data->IndexName(), u"F1Index"_s);
        data->First();
        QCOMPARE(data->FieldByName(u"编号"_s)->AsString(), u"K03"_s);
        sort.TitleClick(u"客户名称"_s);
        QCOMPARE(data->IndexName(), u"姓名Index1"_s);
        QCOMPARE(state->flag, 0);
        sort.TitleClick(u"F1"_s);
        sort.TitleClick(u"F1"_s);
        sort.TitleClick(u"F1"_s); // the ascending index again: replaced, not added twice
        QCOMPARE(data->IndexName(), u"F1Index"_s);
        sort.Drop();
        QVERIFY(state->indexName.isEmpty());
        QVERIFY(!data->IndexNames().contains(u"F1Index"_s));
        QCOMPARE(state->flag, 1);
    }

    void pickWritesNameAndExactBalance() {
        auto data = customers();
        data->First();
        auto bill = std::make_unique<TForm9>();
        bill->Edit2->setText(u"旧"_s);
        const PickTable table{
            {10,
             {u"TForm9"_s,
              {{u"Edit2"_s, u"姓名"_s, PickFormat::Text, true}, {u"Edit5"_s, u"F5"_s, PickFormat::Money}},
              {}}}};
        QCOMPARE(RunPick(table, 21, *data), PickResult::NotAPick);
        QCOMPARE(RunPick(table, 10, *data), PickResult::Done);
        QCOMPARE(bill->Edit2->text(), u"张三"_s);
        QCOMPARE(bill->Edit5->text(), u"1234567.89"_s);
    }

    void pickIntoAGoneWindowOrFromAnEmptyListWritesNothing() {
        auto data = customers();
        const PickTable table{{10, {u"TForm9"_s, {{u"Edit2"_s, u"姓名"_s}}, {}}}};
        QCOMPARE(RunPick(table, 10, *data), PickResult::Refused); // no bill window
        auto bill = std::make_unique<TForm9>();
        ClientDataSet empty;
        empty.AddField(u"姓名"_s, FieldType::Text, 20);
        empty.CreateDataSet();
        QCOMPARE(RunPick(table, 10, empty), PickResult::Refused);
        QVERIFY(bill->Edit2->text().isEmpty());
        const PickTable missingControl{{10, {u"TForm9"_s, {{u"Edit9"_s, u"姓名"_s}}, {}}}};
        QCOMPARE(RunPick(missingControl, 10, *data), PickResult::Refused);
    }

    void crossTabHoldsVisibleColumnsWithMoneyAndDateRules() {
        auto data = customers();
        data->SetRecNo(2);
        Platform::CrossTabData cells;
        FillGridCrossTab(*data, {u"客户资料表"_s, {u"销售金额"_s, u"累计结欠"_s}, true}, cells);
        QCOMPARE(cells.columns(),
                 QStringList({u"编号"_s, u"客户名称"_s, u"销售金额"_s, u"累计结欠"_s, u"日期"_s}));
        QCOMPARE(cells.rowCount(), 3);
        QCOMPARE(cells.cell(0, u"销售金额"_s), u"1234.50"_s);
        QCOMPARE(cells.cell(0, u"累计结欠"_s), u"1234567.89"_s);
        QCOMPARE(cells.cell(2, u"销售金额"_s), u"0.13"_s);
        QCOMPARE(cells.cell(0, u"日期"_s), u"2010-01-05"_s);
        QCOMPARE(data->RecNo(), 2); // the list stays on its row
        FillGridCrossTab(*data, {u"客户资料表"_s, {}, false}, cells);
        QVERIFY(cells.cell(0, u"日期"_s).startsWith(u"2010-01-05 14:30"_s));
    }

    // A flag with display names prints them: 否, never False. Other values print as their text.
    void printoutCellsShowTheFieldsDisplayText_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("flag, no") << int(FieldType::Bool) << u"是;否"_s << QVariant(false) << u"否"_s;
        QTest::newRow("flag, yes") << int(FieldType::Bool) << u"是;否"_s << QVariant(true) << u"是"_s;
        QTest::newRow("flag without names")
            << int(FieldType::Bool) << QString() << QVariant(true) << u"True"_s;
        QTest::newRow("number: its value") << int(FieldType::Float) << u"0.00"_s << QVariant(7.5) << u"7.5"_s;
        QTest::newRow("text") << int(FieldType::Text) << QString() << QVariant(u"箱"_s) << u"箱"_s;
    }
    void printoutCellsShowTheFieldsDisplayText() {
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        ClientDataSet data;
        data.AddField(u"自动调价"_s, FieldType(type), 10)->DisplayFormat = format;
        data.CreateDataSet();
        data.Append();
        data.FieldByName(u"自动调价"_s)->SetValue(value);
        data.Post();
        Platform::CrossTabData cells;
        FillGridCrossTab(data, {u"商品资料表"_s, {}, false}, cells);
        QTEST(cells.cell(0, u"自动调价"_s), "shown");
    }

    void printoutRendersToPdf() {
        auto data = customers();
        GridPrintout printout(nullptr, data.get(), {u"客户资料表"_s, {u"销售金额"_s, u"累计结欠"_s}, true});
        QVERIFY(printout.Prepare());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"customers.pdf"_s);
        QVERIFY(printout.Report().ExportToPdf(pdf));
        QProcess text;
        text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished(10000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(u"客户资料表"_s), qPrintable(out));
        QVERIFY(out.contains(u"销售金额"_s));
        QVERIFY(out.contains(u"1234.50"_s));
        QVERIFY(out.contains(u"第1页，共1页"_s));
        QVERIFY(out.contains(u"打印日期:"_s));
        QVERIFY(!out.contains(u"HIDDENPY"_s));
        QVERIFY(!out.contains(u"拼音码"_s));
    }

    void priceClassNamesAndColumns_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("retail") << u"零售价"_s << u"零售价"_s;
        QTest::newRow("wholesale") << u"销价1"_s << u"批发"_s;
        QTest::newRow("mall") << u"销价2"_s << u"商场"_s;
        QTest::newRow("branch") << u"销价3"_s << u"分店"_s;
        QTest::newRow("member") << u"会员价"_s << u"会员价"_s;
        QTest::newRow("fourth") << u"销价4"_s << QString();
        QTest::newRow("typed") << u"随便"_s << QString();
    }
    void priceClassNamesAndColumns() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(PriceClassName(stored), shown);
        if (!shown.isEmpty())
            QCOMPARE(PriceClassStored(shown), stored);
        QCOMPARE(PriceClassStored(stored), stored);
    }
};

KV_WINDOW_TEST(TestMasterPatterns)
#include "tst_masterpatterns.moc"
