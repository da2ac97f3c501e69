// The master-data patterns without a server: search texts, title sorting, picks into an asking window,
// the grid printout's cells and its PDF, the customer's price classes.

#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/listwindows/pickmode.h"
#include "backoffice/listwindows/titleclicksort.h"
#include "backoffice/masterdata/core/priceclass.h"
#include "backoffice/masterdata/core/searchquery.h"
#include "billstandin.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/crosstab.h"
#include "platform/report/report.h"
#include "tests/report/reportfixtures.h"
#include "tests/runner/windowtest.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Platform::FieldType;

namespace {

// Builds three posted customer rows, K01 to K03 in that order, over six fields. F1 rises as K03
// (0.125), K02 (20), K01 (1234.5), so an ascending F1 index puts K03 first. Every row shares one
// date-time and the hidden text HIDDENPY, which lets the printout tests check that an invisible
// field leaves no trace.
std::unique_ptr<ClientDataSet> customers() {
    auto data = std::make_unique<ClientDataSet>();
    data->AddField(u"编号"_s, FieldType::Text, 20);
    // This label is what the crosstab lists for 姓名, and the sort test needs its own title table to
    // click through it.
    data->AddField(u"姓名"_s, FieldType::Text, 20)->DisplayLabel = u"客户名称"_s;
    Platform::Field* sales = data->AddField(u"F1"_s, FieldType::Money);
    sales->DisplayLabel = u"销售金额"_s;
    // With 0.00 the crosstab prints 1234.5 as 1234.50 and 0.125 as 0.13; F5 has no format, yet its
    // 1234567.89 still comes out whole.
    sales->DisplayFormat = u"0.00"_s;
    data->AddField(u"F5"_s, FieldType::Money)->DisplayLabel = u"累计结欠"_s;
    data->AddField(u"日期"_s, FieldType::DateTime);
    // Hidden: neither its name nor its value may reach the crosstab columns or the PDF.
    data->AddField(u"拼音码"_s, FieldType::Text, 20)->Visible = false;
    data->CreateDataSet();
    // Appends, fills and posts one row; the date and the hidden text are the same for every row.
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
    // K01's balance needs every digit: the pick test expects 1234567.89 in the edit box and the
    // crosstab the same text.
    add(u"K01"_s, u"张三"_s, 1234.5, 1234567.89);
    add(u"K02"_s, u"李四"_s, 20, 0);
    // 0.125 sits exactly on a half cent, which the 0.00 format turns into 0.13.
    add(u"K03"_s, u"王五"_s, 0.125, -3);
    return data;
}

} // namespace

// No members: each slot builds its own data, so the slots share no state and need no server.
class TestMasterPatterns : public QObject {
    Q_OBJECT

private slots:
    // Two modes: the first searches two columns and caps the list at 200 rows with no order; the
    // second searches one column with no cap and orders by 编号. The typed text must reach the query
    // only as bound values, one per searched column, trimmed and wrapped in percent signs, so a
    // quote never becomes part of the SQL.
    void searchBindsTheTextOncePerColumn() {
        const QList<SearchMode> modes{{u"编号名称"_s, {u"名称"_s, u"编号"_s}, 200, {}},
                                      {u"手机"_s, {u"手机"_s}, 0, u"编号"_s}};
        // "  o'k  " loses its blanks and becomes %o'k% twice, once for each of the two columns.
        BoundQuery q = BuildSearchQuery(u"gonyinshan"_s, modes, u"编号名称"_s, u"  o'k  "_s);
        QVERIFY(!q.sql.contains(u"o'k"_s));
        QCOMPARE(q.values, QVariantList({u"%o'k%"_s, u"%o'k%"_s}));
        QVERIFY(q.sql.endsWith(u" limit 200"_s));
        q = BuildSearchQuery(u"gonyinshan"_s, modes, u"手机"_s, u"50%_\\"_s);
        QCOMPARE(q.values, QVariantList({u"%50\\%\\_\\\\%"_s}));
        // A cap of 0 writes no limit clause, and the mode's order column ends the SQL instead.
        QVERIFY(q.sql.endsWith(u" order by 编号"_s));
        QVERIFY(!q.sql.contains(u"limit"_s));
        // A typed mode that is no item lists everything.
        q = BuildSearchQuery(u"gonyinshan"_s, modes, u"其它"_s, u"x"_s);
        // The plain select has no where clause and binds no value, so the typed x is dropped.
        QCOMPARE(q.sql, u"select * from gonyinshan"_s);
        QVERIFY(q.values.isEmpty());
    }

    // One SortState is shared between the test and the sorter so the test can read its flag. The
    // asserts show the flag flipping on each click that finds a field, whatever the column, with
    // the index suffix following it: the first click gives F1Index, the second 姓名Index1.
    void sortAlternatesAcrossColumnsAndDropKeepsTheFlag() {
        auto data = customers();
        auto state = std::make_shared<SortState>();
        TitleClickSort sort(data.get(), state, {{u"客户名称"_s, u"姓名"_s}});
        sort.TitleClick(u"销售金额"_s); // no such field: nothing
        // 销售金额 is F1's display label, yet the title table only maps 客户名称, so a click by that label
        // finds no field and the flag stays 0.
        QCOMPARE(state->flag, 0);
        // F1 is a field name, so it sorts; ascending by F1 brings K03 (0.125) to the first record.
        sort.TitleClick(u"F1"_s);
        QCOMPARE(data->IndexName(), u"F1Index"_s);
        data->First();
        QCOMPARE(data->FieldByName(u"编号"_s)->AsString(), u"K03"_s);
        // 客户名称 goes through the title table to 姓名; as the second working click it gets the
        // 1-suffixed index and returns the flag to 0.
        sort.TitleClick(u"客户名称"_s);
        QCOMPARE(data->IndexName(), u"姓名Index1"_s);
        QCOMPARE(state->flag, 0);
        // Three more clicks on F1 give F1Index, F1Index1 and F1Index again, leaving the flag at 1.
        sort.TitleClick(u"F1"_s);
        sort.TitleClick(u"F1"_s);
        sort.TitleClick(u"F1"_s); // the ascending index again: replaced, not added twice
        QCOMPARE(data->IndexName(), u"F1Index"_s);
        // Drop clears the stored index name and removes F1Index from the set, but the flag keeps
        // its 1.
        sort.Drop();
        QVERIFY(state->indexName.isEmpty());
        QVERIFY(!data->IndexNames().contains(u"F1Index"_s));
        QCOMPARE(state->flag, 1);
    }

    // Picks the first record, K01, into a live TForm9. Table entry 10 names the window class and
    // maps its Edit2 to 姓名 as text and Edit5 to F5 as money.
    void pickWritesNameAndExactBalance() {
        auto data = customers();
        data->First();
        auto bill = std::make_unique<TForm9>();
        // Preset text shows the pick overwrites rather than appends: 旧 must give way to 张三.
        bill->Edit2->setText(u"旧"_s);
        const PickTable table{
            {10,
             {u"TForm9"_s,
              {{u"Edit2"_s, u"姓名"_s, PickFormat::Text, true}, {u"Edit5"_s, u"F5"_s, PickFormat::Money}},
              {}}}};
        // A pick number with no table entry is reported as no pick at all; 10 then writes both
        // boxes.
        QCOMPARE(RunPick(table, 21, *data), PickResult::NotAPick);
        QCOMPARE(RunPick(table, 10, *data), PickResult::Done);
        QCOMPARE(bill->Edit2->text(), u"张三"_s);
        // The money pick keeps all the cents of the largest balance, with no grouping or rounding.
        QCOMPARE(bill->Edit5->text(), u"1234567.89"_s);
    }

    // Three refusals, each leaving the target untouched: no TForm9 exists yet, then the list has
    // no record, then the table names a control the pick cannot use.
    void pickIntoAGoneWindowOrFromAnEmptyListWritesNothing() {
        auto data = customers();
        const PickTable table{{10, {u"TForm9"_s, {{u"Edit2"_s, u"姓名"_s}}, {}}}};
        QCOMPARE(RunPick(table, 10, *data), PickResult::Refused); // no bill window
        auto bill = std::make_unique<TForm9>();
        // A created set with no rows, so there is no current record to copy.
        ClientDataSet empty;
        empty.AddField(u"姓名"_s, FieldType::Text, 20);
        empty.CreateDataSet();
        QCOMPARE(RunPick(table, 10, empty), PickResult::Refused);
        QVERIFY(bill->Edit2->text().isEmpty());
        // Here the table names Edit9; with the window open and rows present the pick is still
        // refused.
        const PickTable missingControl{{10, {u"TForm9"_s, {{u"Edit9"_s, u"姓名"_s}}, {}}}};
        QCOMPARE(RunPick(missingControl, 10, *data), PickResult::Refused);
    }

    // Fills the crosstab with title 客户资料表, two money labels and a true flag. The columns are the
    // visible fields in order, named by display label where one is set, so 拼音码 is absent. Money
    // labels print with two decimals, and with the flag true the date cell holds the date only.
    void crossTabHoldsVisibleColumnsWithMoneyAndDateRules() {
        auto data = customers();
        // Moved off the first record so the test can see that filling the cells leaves the set
        // where it was.
        data->SetRecNo(2);
        Platform::CrossTabData cells;
        FillGridCrossTab(*data, {u"客户资料表"_s, {u"销售金额"_s, u"累计结欠"_s}, true}, cells);
        QCOMPARE(cells.columns(),
                 QStringList({u"编号"_s, u"客户名称"_s, u"销售金额"_s, u"累计结欠"_s, u"日期"_s}));
        QCOMPARE(cells.rowCount(), 3);
        QCOMPARE(cells.cell(0, u"销售金额"_s), u"1234.50"_s);
        QCOMPARE(cells.cell(0, u"累计结欠"_s), u"1234567.89"_s);
        // Row 2 is K03: 0.125 prints as 0.13.
        QCOMPARE(cells.cell(2, u"销售金额"_s), u"0.13"_s);
        QCOMPARE(cells.cell(0, u"日期"_s), u"2010-01-05"_s);
        QCOMPARE(data->RecNo(), 2); // the list stays on its row
        // Same set, no money labels and the flag false: the date now carries its time of day,
        // 14:30.
        FillGridCrossTab(*data, {u"客户资料表"_s, {}, false}, cells);
        QVERIFY(cells.cell(0, u"日期"_s).startsWith(u"2010-01-05 14:30"_s));
    }

    // A flag with display names prints them: 否, never False. Other values print as their text.
    void printoutCellsShowTheFieldsDisplayText_data() {
        // The field type travels as an int, since this data column is declared int, and is cast
        // back to FieldType in the test.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("flag, no") << int(FieldType::Bool) << u"是;否"_s << QVariant(false) << u"否"_s;
        QTest::newRow("flag, yes") << int(FieldType::Bool) << u"是;否"_s << QVariant(true) << u"是"_s;
        QTest::newRow("flag without names")
            << int(FieldType::Bool) << QString() << QVariant(true) << u"True"_s;
        // No money labels are passed in the test, so the 0.00 format does not apply and 7.5 prints
        // as 7.5, not 7.50.
        QTest::newRow("number: its value") << int(FieldType::Float) << u"0.00"_s << QVariant(7.5) << u"7.5"_s;
        QTest::newRow("text") << int(FieldType::Text) << QString() << QVariant(u"箱"_s) << u"箱"_s;
    }
    void printoutCellsShowTheFieldsDisplayText() {
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        ClientDataSet data;
        // One field of the row's type, size 10, whose display format carries the flag names or the
        // number format.
        data.AddField(u"自动调价"_s, FieldType(type), 10)->DisplayFormat = format;
        data.CreateDataSet();
        data.Append();
        data.FieldByName(u"自动调价"_s)->SetValue(value);
        data.Post();
        Platform::CrossTabData cells;
        FillGridCrossTab(data, {u"商品资料表"_s, {}, false}, cells);
        QTEST(cells.cell(0, u"自动调价"_s), "shown");
    }

    // Prepares the printout from the customers, exports a PDF into a temporary folder and reads it
    // back with the external pdftotext tool, whose - argument sends the text to standard output.
    // The text must hold the title, a money label, the formatted 1234.50, the page count and the
    // print date caption, and nothing of the hidden field.
    void printoutRendersToPdf() {
        auto data = customers();
        GridPrintout printout(nullptr, data.get(), {u"客户资料表"_s, {u"销售金额"_s, u"累计结欠"_s}, true});
        QVERIFY(printout.Prepare());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"customers.pdf"_s);
        QVERIFY(printout.Report().ExportToPdf(pdf));
        QProcess text;
        text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        // If pdftotext cannot start or runs past ten seconds, waitForFinished returns false and
        // the test fails here.
        QVERIFY(text.waitForFinished(10000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        // On failure the whole extracted text is printed, to show what the PDF held instead.
        QVERIFY2(out.contains(u"客户资料表"_s), qPrintable(out));
        QVERIFY(out.contains(u"销售金额"_s));
        QVERIFY(out.contains(u"1234.50"_s));
        QVERIFY(out.contains(u"第1页，共1页"_s));
        QVERIFY(out.contains(u"打印日期:"_s));
        QVERIFY(!out.contains(u"HIDDENPY"_s));
        QVERIFY(!out.contains(u"拼音码"_s));
    }

    // A list wider than the page runs on in further blocks, each led by the columns that name a row; a
    // list that fits prints in one block as it always did.
    void printoutBlocksLeadWithTheRowsKeys_data() {
        // Each row gives one grid's column labels and the labels expected to lead every later
        // block.
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("keys"); // empty: the list fits
        QTest::newRow("库存状况") << QStringList{u"编号"_s,     u"条码"_s,     u"名称"_s,     u"库存数量"_s,
                                                 u"最近进价"_s, u"进货均价"_s, u"库存金额"_s, u"类别"_s,
                                                 u"品牌名"_s,   u"规格"_s,     u"库存上限"_s, u"库存下限"_s,
                                                 u"型号"_s,     u"单位"_s,     u"单价"_s,     u"销价1"_s,
                                                 u"会员价"_s,   u"产地"_s,     u"仓库"_s,     u"备注"_s}
                                  << QStringList{u"编号"_s, u"名称"_s};
        QTest::newRow("供应商明细") << QStringList{u"供应商名称"_s, u"单据编号"_s, u"供应商单号"_s,
                                                   u"日期"_s,       u"此单金额"_s, u"此单实付"_s,
                                                   u"上欠数"_s,     u"累计结欠"_s, u"单据类型"_s,
                                                   u"进货金额"_s,   u"进退金额"_s, u"实付金额"_s}
                                    << QStringList{u"供应商名称"_s};
        // Keys need not be neighbours: 收款期限 and 客户名称 sit first and third, yet each later block
        // must start with both, in that order.
        QTest::newRow("客户欠款追缴")
            << QStringList{u"收款期限"_s, u"编号"_s,     u"客户名称"_s, u"销售金额"_s,
                           u"销退金额"_s, u"实收金额"_s, u"上欠数"_s,   u"累计结欠"_s,
                           u"职务"_s,     u"电话"_s,     u"手机"_s,     u"地址"_s}
            << QStringList{u"收款期限"_s, u"客户名称"_s};
        QTest::newRow("内部职员") << QStringList{u"编号"_s, u"姓名"_s, u"职务"_s, u"电话"_s,
                                                 u"手机"_s, u"地址"_s, u"部门"_s, u"帮组"_s,
                                                 u"生日"_s, u"籍贯"_s, u"学历"_s, u"身份证号"_s}
                                  << QStringList{u"编号"_s, u"姓名"_s};
        QTest::newRow("往来单位查询")
            << QStringList{u"日期"_s,     u"往来单位"_s, u"客户类型"_s, u"销售金额"_s,
                           u"销退金额"_s, u"进货金额"_s, u"进退金额"_s, u"实收"_s,
                           u"实付"_s,     u"收款"_s,     u"付款"_s,     u"收支类型"_s}
            << QStringList{u"日期"_s, u"往来单位"_s};
        // The key is the first column alone.
        QTest::newRow("车辆资料: no name")
            << QStringList{u"车牌号码"_s, u"车型"_s,   u"品牌"_s,    u"车辆类别"_s,
                           u"颜色"_s,     u"车主"_s,   u"联系人"_s,  u"联系电话"_s,
                           u"手机号码"_s, u"架驶员"_s, u"最近维修"_s}
            << QStringList{u"车牌号码"_s};
        // Four columns fit one page, so the key list is empty.
        QTest::newRow("仓库资料: fits")
            << QStringList{u"仓库编号"_s, u"仓库名称"_s, u"地址"_s, u"备注"_s} << QStringList{};
    }
    // Builds one text field per label with four rows, prints them with no money labels and splits
    // the prepared report into blocks. Each cell's text names its label and row, so every printed
    // cell can be checked against the header it sits under and the row its keys name.
    void printoutBlocksLeadWithTheRowsKeys() {
        QFETCH(QStringList, labels);
        QFETCH(QStringList, keys);
        constexpr int kRows = 4;
        // For example label 编号 and row 2 give 编号第2行.
        auto value = [](int row, const QString& label) { return u"%1第%2行"_s.arg(label).arg(row); };
        // The key cells expected for a row, in key order, used to tell which row a printed line
        // is.
        auto keyTexts = [&](int row) {
            QStringList texts;
            for (const QString& key : keys)
                texts.append(value(row, key));
            return texts;
        };
        ClientDataSet data;
        for (qsizetype c = 0; c < labels.size(); ++c)
            data.AddField(u"F%1"_s.arg(c), FieldType::Text, 40)->DisplayLabel = labels[c];
        data.CreateDataSet();
        for (int row = 0; row < kRows; ++row) {
            data.Append();
            for (qsizetype c = 0; c < labels.size(); ++c)
                data.Fields()[c]->SetAsString(value(row, labels[c]));
            data.Post();
        }
        GridPrintout printout(nullptr, &data, {u"列表"_s, {}, false});
        QVERIFY(printout.Prepare());
        const QList<ReportFixtures::PrintedBlock> blocks =
            ReportFixtures::printedBlocks(printout.Report().Prepared());
        QVERIFY(!blocks.isEmpty());
        // A list that fits: one block with every label and all four rows.
        if (keys.isEmpty()) {
            QCOMPARE(blocks.size(), 1);
            QCOMPARE(blocks.first().headers, labels);
            QCOMPARE(blocks.first().rows.size(), kRows);
            return;
        }
        QVERIFY(blocks.size() > 1);
        // The first block's headers start the tally; each later block adds only its columns after
        // the keys.
        QStringList printed = blocks.first().headers;
        for (qsizetype b = 1; b < blocks.size(); ++b) {
            const ReportFixtures::PrintedBlock& block = blocks[b];
            // Every later block opens with the keys, in key order.
            QCOMPARE(block.headers.first(keys.size()), keys);
            printed += block.headers.mid(keys.size());
            QCOMPARE(block.rows.size(), kRows);
            for (const QStringList& cells : block.rows) {
                // Rows are matched by their key cells, not their position, so the check does not
                // depend on row order within a block; a line whose keys match no row fails with
                // its cells shown.
                int row = 0;
                while (row < kRows && cells.first(keys.size()) != keyTexts(row))
                    ++row;
                QVERIFY2(row < kRows, qPrintable(cells.join(u' ')));
                // Each cell must be its own row's value for the header above it, so no column has
                // slipped against another.
                for (qsizetype c = 0; c < cells.size(); ++c)
                    QCOMPARE(cells[c], value(row, block.headers[c]));
            }
        }
        QCOMPARE(printed, labels); // every other column once, in order
    }

    // Stored price column names and the name each is shown as; an empty shown name means none.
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
        // Maps stored to shown, and back again where a name exists, while a stored name given to
        // PriceClassStored comes back as is: 销价1 shows as 批发, 批发 stores as 销价1, and 随便 or 销价4 stay
        // themselves.
        QCOMPARE(PriceClassName(stored), shown);
        if (!shown.isEmpty())
            QCOMPARE(PriceClassStored(shown), stored);
        QCOMPARE(PriceClassStored(stored), stored);
    }
};

KV_WINDOW_TEST(TestMasterPatterns)
#include "tst_masterpatterns.moc"
