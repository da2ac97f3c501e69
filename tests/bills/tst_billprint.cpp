// Bill printing without the bill window: the template of the bill type over the lines and the print
// header record, rendered to PDF; the refusals, the save before printing, and the 设置 pop-up.

#include "backoffice/bills/billprint.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/startup.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/report/report.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/bindvalues.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"
#include "tests/support/testfiles.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Kavrel;
using namespace Rules;
using namespace Qt::StringLiterals;
using Platform::FieldKind;
using Platform::FieldType;
using TestSupport::pdfText;

namespace {

// The bill lines as the bill window declares them: the columns of `linchu` and the calculated ones.
std::unique_ptr<Platform::ClientDataSet> billLines() {
    // Fields are declared in the order the templates list them. The calculated ones get no storage
    // and are filled by OnCalcFields. CreateDataSet comes only after every field and the hook are
    // in place, so the dataset opens with the full layout.
    auto lines = std::make_unique<Platform::ClientDataSet>();
    // 行号 is calculated rather than stored: OnCalcFields fills it with the record number, and only
    // on lines that have a name.
    lines->AddField(u"行号"_s, FieldType::Int, 0, FieldKind::Calculated);
    for (const QString& name : {u"编号"_s, u"条码"_s, u"名称"_s, u"品牌名"_s, u"规格"_s, u"单位"_s})
        lines->AddField(name, FieldType::Text, 50);
    lines->AddField(u"领取数量"_s, FieldType::Float);
    // The stored field keeps the name 优惠金额 but is labelled 进价. The templates look for a field
    // named 进价, which linesReachTheTemplateUnderTheirNames checks is offered.
    lines->AddField(u"优惠金额"_s, FieldType::Money)->DisplayLabel = u"进价"_s;
    // Two decimals here by default. linesReachTheTemplateUnderTheirNames switches it to three and
    // expects the page to show 28.800, so the print follows the format the bill shows.
    lines->AddField(u"单价"_s, FieldType::Float)->DisplayFormat = u"0.00"_s;
    lines->AddField(u"码数"_s, FieldType::Int);
    for (const QString& name : {u"开单价"_s, u"开单金额"_s, u"零售价"_s, u"批发价"_s, u"库存数量"_s})
        lines->AddField(name, FieldType::Money);
    lines->AddField(u"帐面数量"_s, FieldType::Float);
    lines->AddField(u"折扣"_s, FieldType::Float);
    lines->AddField(u"金额"_s, FieldType::Money)->DisplayFormat = u"0.00"_s;
    lines->AddField(u"追踪"_s, FieldType::Text, 4);
    lines->AddField(u"进货均价"_s, FieldType::Float);
    // 毛利 and the two lowercase fields after it are calculated like 行号. Of these, only 毛利 is kept
    // away from the template.
    lines->AddField(u"毛利"_s, FieldType::Float, 0, FieldKind::Calculated);
    lines->AddField(u"附加数量"_s, FieldType::Float);
    lines->AddField(u"dianjie"_s, FieldType::Float, 0, FieldKind::Calculated);
    lines->AddField(u"shulian"_s, FieldType::Float, 0, FieldKind::Calculated);
    lines->AddField(u"赠品"_s, FieldType::Bool)->DisplayFormat = u"是;否"_s;
    lines->AddField(u"备注"_s, FieldType::Text, 80);
    lines->AddField(u"a3"_s, FieldType::Text, 20)->DisplayLabel = u"类别"_s;
    lines->AddField(u"类别"_s, FieldType::Text, 50);
    // Runs for each record as it is read. shulian is the quantity in base units: with a factor of
    // 24 and a quantity of 2 it becomes 48. With a factor of 0, the default of addLine, it is the
    // quantity itself.
    lines->OnCalcFields = [](Platform::ClientDataSet& d) {
        const double factor = d.FieldByName(u"附加数量"_s)->AsFloat();
        const double quantity = d.FieldByName(u"领取数量"_s)->AsFloat();
        d.FieldByName(u"shulian"_s)->SetValue(factor > 0 ? factor * quantity : quantity);
        // dianjie mirrors 单价, so the template can offer the price under that name too.
        d.FieldByName(u"dianjie"_s)->SetValue(d.FieldByName(u"单价"_s)->AsFloat());
        // A blank line has no name and so gets no 行号; numbering follows RecNo, starting at 1.
        if (!d.FieldByName(u"名称"_s)->AsString().isEmpty())
            d.FieldByName(u"行号"_s)->SetValue(d.RecNo());
    };
    lines->CreateDataSet();
    return lines;
}

// Appends and posts one complete line. 金额 is worked out here as quantity × price, not by the
// dataset: 5 × 177.54 gives 887.70, the figure salesBillPrintsFromItsTemplate looks for. 规格 and 追踪
// are the same on every line.
void addLine(Platform::ClientDataSet& lines, const QString& code, const QString& name, const QString& unit,
             double quantity, double price, double factor = 0) {
    lines.Append();
    lines.FieldByName(u"编号"_s)->SetValue(code);
    lines.FieldByName(u"名称"_s)->SetValue(name);
    lines.FieldByName(u"规格"_s)->SetValue(u"500ml"_s);
    lines.FieldByName(u"单位"_s)->SetValue(unit);
    lines.FieldByName(u"领取数量"_s)->SetValue(quantity);
    lines.FieldByName(u"单价"_s)->SetValue(price);
    lines.FieldByName(u"金额"_s)->SetValue(quantity * price);
    lines.FieldByName(u"附加数量"_s)->SetValue(factor);
    lines.FieldByName(u"追踪"_s)->SetValue(u"否"_s);
    lines.Post();
}

// The bill types and their templates as the shop's report folder holds them.
const QList<std::pair<QString, QString>> kBillTemplates{
    {u"销售单"_s, u"xiao.fr3"_s},        {u"销售订单"_s, u"xiaoding.fr3"_s},
    {u"销售退货单"_s, u"xiaotui.fr3"_s}, {u"批发销售单"_s, u"pixiao.fr3"_s},
    {u"进货单"_s, u"jinhuo.fr3"_s},      {u"采购订单"_s, u"caigou.fr3"_s},
    {u"进货退货单"_s, u"jintui.fr3"_s},  {u"进货待定价单"_s, u"jintai.fr3"_s},
    {u"进货定价单"_s, u"jinding.fr3"_s}, {u"报损单"_s, u"baosun.fr3"_s},
    {u"盘点单"_s, u"pandian.fr3"_s},     {u"调拔单"_s, u"tiaoba.fr3"_s},
    {u"维修单"_s, u"weixiu.fr3"_s},      {u"调价单"_s, u"tiaojie.fr3"_s},
};

// What a bill window shows, a stored 销售单 to begin with: the hooks read these, and the save stores or
// refuses.
struct FakeBillWindow {
    // The sales template, matching the 销售单 header below. Cases that print another bill type set
    // both this and header.billType.
    QString templateFile = u"xiao.fr3"_s;
    QString partner = u"和平路超市"_s;
    // False means a stored or viewed bill, so printing does not call the save hook first.
    bool editable = false;
    // Decides whether the save hook stores the bill. When false, editable stays true and the bill
    // number is unchanged, as with a refused save.
    bool saveStores = true;
    int saves = 0;
    // Each call of setButtonsEnabled is appended in order. A print that saves is expected to
    // record false and then true.
    QList<bool> buttonStates;
    int columnSettingsApplied = 0;
    BillHeader header = salesHeader();
    // The previous balance and the phone number. FillPrintHeader is expected to write 300 into 上结欠
    // and the phone into the field of the partner kind.
    PrintPartnerRow partnerRow{300.0, u"0571-8888666"_s};

    // Returns a fresh sales header each time, so a case can change its copy without touching the
    // default of other cases.
    static BillHeader salesHeader() {
        BillHeader h;
        h.billType = u"销售单"_s;
        h.partnerKind = u"客户"_s;
        h.partner = u"和平路超市"_s;
        h.billNumber = u"20240315XS00012"_s;
        h.partnerNumber = 7;
        h.billDate = QDateTime(QDate(2024, 3, 15), QTime(9, 30));
        h.warehouse = u"总仓"_s;
        h.totalQuantity = 27;
        h.total = 1000; // the lines' 1005.30 less the discount
        h.discountAmount = 5.30;
        h.received = 1000;
        // Appears on the page as 上结欠 300.00 only through partnerRow; this field is not what
        // headerRecordHoldsWhatTheBillShows checks.
        h.balance = 300;
        h.salesman = u"李明"_s;
        h.deliverer = u"王强"_s;
        h.operatorName = u"管理员"_s;
        return h;
    }

    // Every hook captures this, so the FakeBillWindow must outlive the BillPrint that holds the
    // hooks. Printing keeps both, with the window declared first.
    BillPrintHooks hooks() {
        return {
            .templateFile = [this] { return templateFile; },
            .partner = [this] { return partner; },
            .editable = [this] { return editable; },
            .save =
                [this] {
                    // Counts every save, stored or not. A storing save marks the bill read-only
                    // and gives it the next number, 00013, which the preview in
                    // onlyAStoredBillPrints then shows instead of 00012.
                    ++saves;
                    if (saveStores) {
                        editable = false;
                        header.billNumber = u"20240315XS00013"_s;
                    }
                },
            .header = [this] { return header; },
            .partnerRow = [this] { return partnerRow; },
            .setButtonsEnabled = [this](bool on) { buttonStates << on; },
            .applyColumnSettings = [this] { ++columnSettingsApplied; },
        };
    }
};

} // namespace

// Local to this file, like the fixture types that its members hold.
namespace {

class TstBillPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSupport::TempDatabase> m_database;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<TForm1> m_form;
    QTemporaryDir m_empty; // a working directory without a report folder
    QString m_reports;     // the directory whose folder "report" holds the shipped templates

    // The main form's socket connection, reached through the live server. Header datasets fetch
    // through it.
    Platform::AppServer* server() { return m_form->SocketConnection1; }

    // The header dataset reads baobiaotemp through the print-header provider on the server, not
    // through the direct SQL connection used by sql().
    std::unique_ptr<Platform::ClientDataSet> headerDataSet() {
        auto header = std::make_unique<Platform::ClientDataSet>();
        header->SetRemoteServer(server());
        header->ProviderName = Rules::Providers::kPrintHeader;
        header->CommandText = u"select * from baobiaotemp"_s;
        return header;
    }

    // Runs on the direct connection opened in initTestCase. A failed statement only logs a
    // warning, and the unexecuted query is still returned.
    QSqlQuery sql(const QString& text, const QVariantList& values = {}) {
        QSqlQuery query(QSqlDatabase::database(u"billprint"_s));
        query.prepare(text);
        TestSupport::bindAll(query, values);
        if (!query.exec())
            qWarning() << text << "failed";
        return query;
    }

    // A bill window with its print over the given lines, reading templates from `directory` (the shipped
    // ones unless named) and seeing a printer.
    struct Printing {
        // Members are destroyed in reverse order, so print goes first. Its lines, header, parent
        // window and the hooks into bill all stay valid for as long as it lives.
        FakeBillWindow bill;
        std::unique_ptr<Platform::ClientDataSet> lines;
        std::unique_ptr<Platform::ClientDataSet> header;
        QWidget window;
        std::unique_ptr<BillPrint> print;
    };
    // shape edits the fake window before the BillPrint is built. Because the hooks read the window
    // live, later edits made through p->bill are seen as well.
    std::unique_ptr<Printing> printing(std::unique_ptr<Platform::ClientDataSet> lines,
                                       const std::function<void(FakeBillWindow&)>& shape = {},
                                       const QString& directory = QString()) {
        auto p = std::make_unique<Printing>();
        if (shape)
            shape(p->bill);
        p->lines = std::move(lines);
        p->header = headerDataSet();
        p->print = std::make_unique<BillPrint>(&p->window, p->lines.get(), p->header.get(), p->bill.hooks());
        // An empty directory means the shipped templates;
        // missingTemplateGivesAnEmptyReportSilently passes an empty folder instead.
        p->print->SetReportDirectory(directory.isEmpty() ? m_reports : directory);
        // A printer is assumed by default. Cases that test its absence replace this predicate
        // after building.
        p->print->PrinterInstalled = [] { return true; };
        return p;
    }

    // Three lines: 2 × 28.80 = 57.60, 20 × 3.00 = 60.00 and 5 × 177.54 = 887.70, which sum to
    // 1005.30, the figure salesHeader's total comment starts from. Only the first line has a
    // factor, 24 bottles to the box.
    static std::unique_ptr<Platform::ClientDataSet> salesLines() {
        auto lines = billLines();
        addLine(*lines, u"A001"_s, u"矿泉水"_s, u"箱"_s, 2, 28.80, 24);
        addLine(*lines, u"A002"_s, u"可口可乐"_s, u"瓶"_s, 20, 3.00);
        addLine(*lines, u"B010"_s, u"金龙鱼调和油"_s, u"桶"_s, 5, 177.54);
        return lines;
    }

private slots:
    // The order matters: database, then the live server on its settings, then a direct connection
    // for sql(), then the main form on the server's port. Templates come from the source tree
    // named by KV_SOURCE_DIR, which must hold report/xiao.fr3.
    void initTestCase() {
        m_database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite);
        m_server = std::make_unique<TestSupport::LiveServer>(m_database->settings());
        m_database->connect(u"billprint"_s);
        StartupSettings settings;
        settings.port = m_server->port();
        m_form = std::make_unique<TForm1>(settings);
        QVERIFY(ConnectAndTest(*m_form->SocketConnection1, *m_form->ClientDataSet2, u"127.0.0.1"_s));
        m_reports = qEnvironmentVariable("KV_SOURCE_DIR");
        QVERIFY2(QFileInfo::exists(m_reports + u"/report/xiao.fr3"_s), "KV_SOURCE_DIR names no source tree");
    }

    // Teardown runs in reverse: the form before the server it connects to, and the named
    // connection removed before its database goes.
    void cleanupTestCase() {
        m_form.reset();
        m_server.reset();
        QSqlDatabase::removeDatabase(u"billprint"_s);
        m_database.reset();
    }

    // The file is joined under the folder's report subfolder. With no file name, the folder itself
    // comes back.
    void templatePathLiesInTheReportFolder() {
        QCOMPARE(ReportTemplatePath(u"/shop"_s, u"xiao.fr3"_s), u"/shop/report/xiao.fr3"_s);
        QCOMPARE(ReportTemplatePath(u"/shop"_s, QString()), u"/shop"_s); // a window of no bill type
    }

    // Every bill type of the bill window prints its title and lines from its shipped template; a picture
    // of each lies beside the test for a person to look at.
    void everyBillTypePrintsFromItsTemplate() {
        // Each bill type gets its own Printing over the same sales lines and header; only the
        // template changes. Each must fit on one page and show its caption, the bill number, a
        // line's name and its price.
        for (const auto& [caption, file] : kBillTemplates) {
            auto p = printing(salesLines(), [&](FakeBillWindow& bill) { bill.templateFile = file; });
            QVERIFY2(p->print->Load(), qPrintable(caption));
            Platform::Report& report = p->print->Report();
            QVERIFY(report.PrepareReport());
            QCOMPARE(report.PageCount(), 1);
            const QString page = report.Prepared().pageText(0);
            for (const QString& expected : {caption, u"20240315XS00012"_s, u"金龙鱼调和油"_s, u"177.54"_s})
                QVERIFY2(page.contains(expected), qPrintable(caption + u": "_s + expected));
            // The first page is saved as a picture next to the test binary for a person to
            // inspect; nothing checks it.
            report.RenderPage(0, 110).save(QCoreApplication::applicationDirPath() + u"/bill-"_s +
                                           file.section(u'.', 0, 0) + u".png"_s);
        }
    }

    void salesBillPrintsFromItsTemplate() {
        // The page is expected to open with the name stored here in baobiao.A1.
        sql(u"update baobiao set A1 = ?"_s, {u"和平路门市部"_s});
        auto p = printing(salesLines());
        Platform::Report& report = p->print->Report();
        QVERIFY(p->print->Load());
        QVERIFY(report.PrepareReport());
        QCOMPARE(report.PageCount(), 1);
        const QString page = report.Prepared().pageText(0);
        // 887.70 is 5 × 177.54 and 1005.30 is the lines' sum. 1000.00 is the header total after
        // the 5.30 discount, and 300.00 comes from partnerRow.
        for (const QString& expected :
             {u"和平路门市部"_s, u"销售单"_s, u"客户：和平路超市"_s, u"单据号：20240315XS00012"_s,
              u"日期：2024-03-15"_s, u"矿泉水"_s, u"可口可乐"_s, u"金龙鱼调和油"_s, u"28.80"_s, u"887.70"_s,
              u"1005.30"_s, u"优惠金额：5.30"_s, u"合计金额：1000.00"_s,
              u"人民币大写：壹仟零佰零拾零元零角零分"_s, u"制单：管理员"_s, u"业务员：李明"_s,
              u"电话：0571-8888666"_s, u"上次结欠：300.00"_s})
            QVERIFY2(page.contains(expected), qPrintable(expected + u" missing in: "_s + page));

        const QString pdf = QCoreApplication::applicationDirPath() + u"/bill-xiao.pdf"_s;
        QVERIFY(report.ExportToPdf(pdf));
        const QString text = pdfText(pdf);
        // The PDF is written before this check. Only its text comparison is skipped when pdftotext
        // is absent.
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        for (const QString& expected :
             {u"20240315XS00012"_s, u"金龙鱼调和油"_s, u"1000.00"_s, u"壹仟零佰零拾零元零角零分"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" missing in the PDF: "_s + text));
    }

    // A transfer and a purchase of beer in boxes of six and in bottles: the warehouses, each line in its
    // own unit with its quantity and amount whole, the total (`bill-tiaoba-week.pdf`, `bill-jinhuo-week.pdf`
    // beside the test for a person to look at).
    void stockBillsPrintTheirWarehousesAndUnits_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QString>("templateFile");
        QTest::addColumn<QString>("partnerKind");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QStringList>("expected");
        // 5 箱 at 30 is 150.00 and 11 瓶 at 5 is 55.00, together 205.00. The header total is set to
        // the same figure in the shaping lambda.
        QTest::newRow("调拔单") << u"调拔单"_s << u"tiaoba.fr3"_s << u"调拔"_s << u"调拔"_s
                                << QStringList{u"仓库：总仓"_s, u"调入仓库：分仓"_s, u"箱"_s,    u"150.00"_s,
                                               u"瓶"_s,         u"55.00"_s,          u"205.00"_s};
        QTest::newRow("进货单") << u"进货单"_s << u"jinhuo.fr3"_s << u"供应商"_s << u"华北酒业"_s
                                << QStringList{u"供应商：华北酒业"_s,
                                               u"仓库：总仓"_s,
                                               u"箱"_s,
                                               u"150.00"_s,
                                               u"瓶"_s,
                                               u"55.00"_s,
                                               u"205.00"_s};
    }
    void stockBillsPrintTheirWarehousesAndUnits() {
        QFETCH(QString, billType);
        QFETCH(QString, templateFile);
        QFETCH(QString, partnerKind);
        QFETCH(QString, partner);
        QFETCH(QStringList, expected);
        auto lines = billLines();
        // A factor of 6 makes shulian 30 bottles, but the page is checked only for the line's own
        // unit and amount.
        addLine(*lines, u"P001"_s, u"青岛啤酒"_s, u"箱"_s, 5, 30, 6);
        addLine(*lines, u"P001"_s, u"青岛啤酒"_s, u"瓶"_s, 11, 5);
        auto p = printing(std::move(lines), [&](FakeBillWindow& bill) {
            bill.templateFile = templateFile;
            bill.partner = partner;
            bill.header.billType = billType;
            bill.header.partnerKind = partnerKind;
            bill.header.partner = partner;
            bill.header.billNumber = u"20240604PD00003"_s;
            bill.header.targetWarehouse = u"分仓"_s;
            bill.header.totalQuantity = 16;
            // Both are set to 205, so paid and total agree on the printed bill.
            bill.header.total = bill.header.received = 205;
            bill.header.discountAmount = 0;
        });
        QVERIFY(p->print->Load());
        Platform::Report& report = p->print->Report();
        QVERIFY(report.PrepareReport());
        QCOMPARE(report.PageCount(), 1);
        const QString page = report.Prepared().pageText(0);
        for (const QString& text : expected)
            QVERIFY2(page.contains(text), qPrintable(text + u" missing in: "_s + page));
        const QString pdf = QCoreApplication::applicationDirPath() + u"/bill-"_s +
                            templateFile.section(u'.', 0, 0) + u"-week.pdf"_s;
        QVERIFY(report.ExportToPdf(pdf));
    }

    // Thirty lines of 1 × 2 are more than one page holds. Every page must carry "page n of m", the
    // bill number and the 行号 heading, while the amount in words appears only on the last page.
    void longBillRepeatsItsHeadingsAndEndsWithItsTotals() {
        auto lines = billLines();
        for (int i = 1; i <= 30; ++i)
            addLine(*lines, u"C%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"商品%1"_s.arg(i), u"个"_s, 1, 2);
        auto p = printing(std::move(lines));
        Platform::Report& report = p->print->Report();
        p->print->Load();
        QVERIFY(report.PrepareReport());
        const int pages = report.PageCount();
        QVERIFY(pages > 1);
        QString all;
        for (int page = 0; page < pages; ++page) {
            const QString text = report.Prepared().pageText(page);
            QVERIFY(text.contains(u"第%1页，共%2页"_s.arg(page + 1).arg(pages)));
            QVERIFY(text.contains(u"单据号：20240315XS00012"_s));
            QVERIFY(text.contains(u"行号"_s));
            QCOMPARE(text.contains(u"人民币大写"_s), page == pages - 1);
            all += text;
        }
        // The count is exactly 30, so no line is repeated or lost across page breaks. 商品29 coming
        // before 商品30 checks that the order is kept.
        QCOMPARE(all.count(u"商品"_s), 30);
        QVERIFY(all.indexOf(u"商品29"_s) < all.indexOf(u"商品30"_s));
    }

    // Templates see the line fields under their template names; the quantity is the line's own, in its
    // unit, not the calculated quantity in base units that shares the name.
    void linesReachTheTemplateUnderTheirNames() {
        auto p = printing(salesLines());
        p->lines->FieldByName(u"单价"_s)->DisplayFormat = u"0.000"_s;
        p->print->Load();
        // frxDBDataset1 is the name the templates bind their line band to.
        const Platform::ReportDataSource* source = p->print->Report().DataSet(u"frxDBDataset1"_s);
        QVERIFY(source);
        const QStringList names = source->fieldNames();
        // These names must be offered to the template, including ones that are not fields of
        // billLines, such as jinhe and 会员价.
        for (const QString& offered : {u"行号"_s, u"shulian"_s, u"jinhe"_s, u"进价"_s, u"销价1"_s, u"销价3"_s,
                                       u"会员价"_s, u"dianjie"_s, u"类别"_s, u"单价"_s})
            QVERIFY2(names.contains(offered), qPrintable(offered));
        // These dataset fields must not reach the template under their own names.
        for (const QString& kept : {u"领取数量"_s, u"金额"_s, u"毛利"_s, u"附加数量"_s, u"追踪"_s, u"赠品"_s,
                                    u"a3"_s, u"码数"_s, u"零售价"_s})
            QVERIFY2(!names.contains(kept), qPrintable(kept));
        QCOMPARE(names.count(u"shulian"_s), 1);
        // The first line is 2 箱 with a factor of 24. The template's shulian is its quantity 2, not
        // the calculated 48, and it appears only once.
        QCOMPARE(source->value(0, source->fieldIndex(u"shulian"_s)).toDouble(), 2.0); // 2 箱, not 48 bottles
        QCOMPARE(source->value(1, source->fieldIndex(u"行号"_s)).toInt(), 2);

        QVERIFY(p->print->Report().PrepareReport());
        const QString page = p->print->Report().Prepared().pageText(0);
        QVERIFY2(page.contains(u"28.800"_s), qPrintable(page)); // the unit price as the bill shows it
    }

    void headerRecordHoldsWhatTheBillShows_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("phoneField");
        QTest::addColumn<QString>("otherPhoneField");
        QTest::newRow("customer") << u"客户"_s << u"客户电话"_s << u"供应商电话"_s;
        QTest::newRow("supplier") << u"供应商"_s << u"供应商电话"_s << u"客户电话"_s;
        QTest::newRow("no partner") << u"报损"_s << QString() << u"客户电话"_s;
    }
    void headerRecordHoldsWhatTheBillShows() {
        QFETCH(QString, kind);
        QFETCH(QString, phoneField);
        QFETCH(QString, otherPhoneField);
        // A stored row with old values is put in first, to show which of its fields
        // FillPrintHeader overwrites and which it keeps.
        sql(u"delete from baobiaotemp"_s);
        sql(u"insert into baobiaotemp (提货人, 上结欠, 客户电话, 供应商电话) values (?, ?, ?, ?)"_s,
            {u"老周"_s, 5.0, u"旧电话"_s, u"旧电话"_s});
        BillHeader bill = FakeBillWindow::salesHeader();
        bill.partnerKind = kind;
        // Twenty characters, counted at two bytes each, as in cutToWidthKeepsWholeCharacters.
        bill.partner = u"和平路第一百货商店有限责任公司华东分公司"_s; // 40 bytes
        auto header = headerDataSet();
        FillPrintHeader(*header, bill, {300.0, u"0571-8888666"_s});
        QCOMPARE(header->RecordCount(), 1);
        // The first fifteen characters, 30 bytes, which is the width both partner fields are cut
        // to.
        const QString cut = u"和平路第一百货商店有限责任公司"_s; // 30 bytes
        QCOMPARE(header->FieldByName(u"客户"_s)->AsString(), cut);
        QCOMPARE(header->FieldByName(u"供应商名称"_s)->AsString(), cut);
        QCOMPARE(header->FieldByName(u"日期"_s)->AsString(), u"2024-03-15"_s);
        QCOMPARE(header->FieldByName(u"单据号"_s)->AsString(), u"20240315XS00012"_s);
        // partnerNumber 7 is stored as text.
        QCOMPARE(header->FieldByName(u"客户单号"_s)->AsString(), u"7"_s);
        QCOMPARE(header->FieldByName(u"合计金额"_s)->DisplayText(), u"1000.00"_s);
        QCOMPARE(header->FieldByName(u"人民币大写"_s)->AsString(), u"壹仟零佰零拾零元零角零分"_s);
        QCOMPARE(header->FieldByName(u"优惠金额"_s)->DisplayText(), u"5.30"_s);
        // The same received amount, 1000, fills both the collected and the paid field whatever the
        // partner kind.
        QCOMPARE(header->FieldByName(u"本次收款"_s)->AsFloat(), 1000.0);
        QCOMPARE(header->FieldByName(u"本次付款"_s)->AsFloat(), 1000.0);
        // 提货人 keeps the stored 老周 even though the header names a deliverer.
        QCOMPARE(header->FieldByName(u"提货人"_s)->AsString(), u"老周"_s);
        // A kind that is neither customer nor supplier leaves the stored balance of 5 and writes
        // no phone. Otherwise the balance becomes 300 and the phone lands in the matching field.
        // The other phone field keeps 旧电话 in every case.
        if (phoneField.isEmpty()) {
            QCOMPARE(header->FieldByName(u"上结欠"_s)->AsFloat(), 5.0);
        } else {
            QCOMPARE(header->FieldByName(u"上结欠"_s)->AsFloat(), 300.0);
            QCOMPARE(header->FieldByName(phoneField)->AsString(), u"0571-8888666"_s);
        }
        QCOMPARE(header->FieldByName(otherPhoneField)->AsString(), u"旧电话"_s);
        // The stored row still has no 客户. The fill changed only the client's copy, and no row was
        // added.
        QSqlQuery stored = sql(u"select count(*) from baobiaotemp where 客户 is null"_s);
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toInt(), 1); // filled on the client only
        sql(u"delete from baobiaotemp"_s);
    }

    // The longest amount in words, 24 characters, is kept whole.
    void headerKeepsTheWholeAmountInWords() {
        BillHeader bill = FakeBillWindow::salesHeader();
        // 98765432.10 spelled out takes 24 characters, which must fit the field uncut.
        bill.total = 98765432.10;
        auto header = headerDataSet();
        FillPrintHeader(*header, bill, {});
        QCOMPARE(header->FieldByName(u"人民币大写"_s)->AsString(),
                 u"玖仟捌佰柒拾陆万伍仟肆佰叁拾贰元壹角零分"_s);
    }

    // Widths count two bytes for a Chinese character and one for ASCII. 张三丰 at 5 bytes keeps 张三
    // (4), because 丰 would make 6. A张B三 at 4 keeps A张B (1 + 2 + 1). A width of 0 leaves the text
    // whole.
    void cutToWidthKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("cut");
        QTest::newRow("fits") << u"张三"_s << 4 << u"张三"_s;
        QTest::newRow("half a character left out") << u"张三丰"_s << 5 << u"张三"_s;
        QTest::newRow("mixed") << u"A张B三"_s << 4 << u"A张B"_s;
        QTest::newRow("no limit") << u"张三丰"_s << 0 << u"张三丰"_s;
    }
    void cutToWidthKeepsWholeCharacters() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QTEST(CutToWidth(text, bytes), "cut");
    }

    void nothingPrintsWithoutPartnerLinesOrPrinter_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QStringList>("messages");
        // A partner of spaces only counts as none. Like the no-lines row, it prints nothing and
        // says nothing.
        QTest::newRow("blank partner") << u"  "_s << true << true << QStringList();
        QTest::newRow("no lines") << u"和平路超市"_s << false << true << QStringList();
        QTest::newRow("no printer") << u"和平路超市"_s << true << false
                                    << QStringList{u"系统没有安装打印机!"_s};
    }
    // The bill is marked editable, so a print that went ahead would have to save first. Zero saves
    // shows the refusal comes before any save.
    void nothingPrintsWithoutPartnerLinesOrPrinter() {
        QFETCH(QString, partner);
        QFETCH(bool, withLines);
        QFETCH(bool, printer);
        QFETCH(QStringList, messages);
        auto p = printing(withLines ? salesLines() : billLines(), [&](FakeBillWindow& bill) {
            bill.partner = partner;
            bill.editable = true;
        });
        p->print->PrinterInstalled = [printer] { return printer; };
        Platform::MessageCapture capture;
        p->print->SpeedButton3Click();
        // The preview is tried only in the rows with a printer.
        if (printer)
            p->print->N5Click();
        QCOMPARE(capture.texts(), messages);
        for (const Platform::MessageRequest& box : capture.shown) {
            QCOMPARE(box.title, u"提示信息!"_s);
            QCOMPARE(box.icon(), int(Platform::MbIconInformation));
        }
        // No dialog, no save, no button toggling and no prepared page: the refusal happens before
        // any of the print's work.
        QVERIFY(capture.dialogs.isEmpty());
        QCOMPARE(p->bill.saves, 0);
        QVERIFY(p->bill.buttonStates.isEmpty());
        QCOMPARE(p->print->Report().PageCount(), 0);
    }

    // A bill being edited is saved first, and prints only when the save stored it; a stored or viewed
    // bill prints as it is. The preview needs no printer.
    void onlyAStoredBillPrints_data() {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("saveStores");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QString>("previewed"); // the bill number the preview shows; empty: no preview
        QTest::addColumn<bool>("printer");
        QTest::newRow("edited and stored") << true << true << 1 << u"20240315XS00013"_s << true;
        QTest::newRow("edited, save refused") << true << false << 1 << QString() << true;
        QTest::newRow("stored or viewed") << false << false << 0 << u"20240315XS00012"_s << true;
        QTest::newRow("no printer: edited and stored") << true << true << 1 << u"20240315XS00013"_s << false;
    }
    // The prepared page is captured when the preview dialog opens. It reflects the bill number the
    // header hook gives at that moment, which is 00013 after a storing save.
    void onlyAStoredBillPrints() {
        QFETCH(bool, editable);
        QFETCH(bool, saveStores);
        QFETCH(QString, previewed);
        QFETCH(bool, printer);
        auto p = printing(salesLines(), [&](FakeBillWindow& bill) {
            bill.editable = editable;
            bill.saveStores = saveStores;
        });
        p->print->PrinterInstalled = [printer] { return printer; };
        Platform::MessageCapture capture;
        QString shown;
        capture.onDialog = [&](QDialog&) { shown = p->print->Report().Prepared().pageText(0); };
        p->print->N5Click();
        QTEST(p->bill.saves, "saves");
        // No page text means no preview was shown, which is expected only in the refused-save row.
        QCOMPARE(shown.isEmpty(), previewed.isEmpty());
        QVERIFY2(shown.contains(previewed), qPrintable(shown));
        QVERIFY(capture.shown.isEmpty());
    }

    // 打印预览 → 保存: the bill's pages as a PDF named for the template and the bill number, proposed in
    // the person's documents folder; the template is not written.
    void previewSavesTheBillAsPdfAndLeavesTheTemplate() {
        // The template is copied into a temporary shop folder, so the end of the case can check
        // that saving the preview did not write to it.
        QTemporaryDir shop;
        const QString xiao = shop.filePath(u"report/xiao.fr3"_s);
        const QByteArray design = TestSupport::readFile(m_reports + u"/report/xiao.fr3"_s);
        TestSupport::writeFile(xiao, design);
        // HOME and XDG_CONFIG_HOME are pointed into the temporary folder, so the proposed
        // documents folder lies there. Both are restored after the preview, and XDG_CONFIG_HOME is
        // unset again if it was unset before.
        const QByteArray home = qgetenv("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", shop.filePath(u"home"_s).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", shop.filePath(u"home/.config"_s).toLocal8Bit());
        auto p = printing(salesLines(), {}, shop.path());
        Platform::MessageCapture capture;
        QString proposed;
        // For the preview dialog, its 保存 action is triggered. The file dialog that follows is
        // accepted with the name it proposes, which is recorded.
        capture.onDialog = [&](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                proposed = files->selectedFiles().value(0);
                dialog.accept();
                return;
            }
            QAction* save = dialog.findChild<QAction*>(u"actionSave"_s);
            QVERIFY(save);
            QCOMPARE(save->text(), u"保存"_s);
            save->trigger();
        };
        p->print->N5Click();
        qputenv("HOME", home);
        config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(capture.dialogs, (QStringList{u"ReportPreview"_s, u"SavePdfDialog"_s}));
        // The name is the template's stem, xiao, joined to the current bill number with a dash, in
        // Documents under the redirected home.
        QCOMPARE(proposed, shop.filePath(u"home/Documents/xiao-20240315XS00012.pdf"_s));
        const QString text = pdfText(proposed);
        for (const QString& expected :
             {u"和平路超市"_s, u"20240315XS00012"_s, u"金龙鱼调和油"_s, u"1000.00"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" missing in the PDF: "_s + text));
        QCOMPARE(TestSupport::readFile(xiao), design);
        QVERIFY(capture.shown.isEmpty());
    }

    // An editable bill whose save is refused: the buttons go off for the save and back on
    // afterwards, and nothing is prepared.
    void printKeepsTheButtonsOffWhileItSaves() {
        auto p = printing(salesLines(), [](FakeBillWindow& bill) {
            bill.editable = true;
            bill.saveStores = false;
        });
        Platform::MessageCapture capture;
        p->print->SpeedButton3Click();
        QCOMPARE(p->bill.saves, 1);
        QCOMPARE(p->bill.buttonStates, (QList<bool>{false, true}));
        QCOMPARE(p->print->Report().PageCount(), 0); // the unsaved bill was not printed
        QVERIFY(capture.shown.isEmpty());
    }

    // With no template, Load fails and the design stays empty. Printing says nothing, and the
    // preview still opens once, with no pages.
    void missingTemplateGivesAnEmptyReportSilently() {
        auto p = printing(salesLines(), {}, m_empty.path());
        Platform::MessageCapture capture;
        QVERIFY(!p->print->Load());
        QVERIFY(p->print->Report().Design().isEmpty());
        p->print->SpeedButton3Click();
        p->print->N5Click();
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(capture.dialogs.size(), 1); // the preview, empty
        QCOMPARE(p->print->Report().PageCount(), 0);
    }

    // No partner is needed to open the designer. While its dialog is open, the report points at
    // the bill type's template under the report folder.
    void designerOpensOnTheTemplateOfTheBillType() {
        auto p = printing(billLines(), [](FakeBillWindow& bill) {
            bill.templateFile = u"tiaoba.fr3"_s;
            bill.partner.clear();
        });
        Platform::MessageCapture capture;
        QString designed;
        capture.onDialog = [&](QDialog&) { designed = p->print->Report().FileName(); };
        p->print->N9Click();
        QCOMPARE(capture.dialogs.size(), 1);
        QCOMPARE(designed, QDir(m_reports).filePath(u"report/tiaoba.fr3"_s));
        QVERIFY(!p->print->Report().Design().isEmpty());
        // The header dataset is filled before designing, so the template's header fields have
        // values; the amount in words comes from the header total of 1000.
        QCOMPARE(p->header->FieldByName(u"人民币大写"_s)->AsString(), u"壹仟零佰零拾零元零角零分"_s);
    }

    // The menu has four items with separators between them, in this order.
    void settingsMenuOffersItsFourItems() {
        auto p = printing(billLines());
        QStringList items;
        for (QAction* action : p->print->Menu()->actions())
            items << (action->isSeparator() ? u"-"_s : action->text());
        QCOMPARE(items, (QStringList{u"打印预览"_s, u"-"_s, u"字段设置"_s, u"-"_s, u"编缉报表"_s, u"-"_s,
                                     u"表头表尾设置"_s}));
        Platform::MessageCapture capture;
        // Field settings applies the bill's column settings once and leaves the main form's
        // FormModeTag at 1000.
        p->print->N7->trigger();
        QCOMPARE(p->bill.columnSettingsApplied, 1);
        QCOMPARE(m_form->FormModeTag, 1000);
        p->print->N1->trigger();
        // Across both triggers, the Form48 dialog is shown and then the Form20 dialog.
        QCOMPARE(capture.dialogs, (QStringList{u"Form48"_s, u"Form20"_s}));
    }
};

} // namespace

KV_TEST_WIDGETS(TstBillPrint)
#include "tst_billprint.moc"
