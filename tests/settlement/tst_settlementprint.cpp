// Printing the settlement bills from their windows on a live server: the four templates over the lines
// and the print header, the title A1 + "[收款单]", the whole amount in words, the save before the first
// print, the header's widths, the designer, a missing template, and a bill rendered to PDF.

#include "backoffice/masterdata/partners/yuangong.h"
#include "backoffice/settlement/shoukuan.h"
#include "backoffice/settlement/shouri.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/testfiles.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Kavrel;
using namespace Qt::StringLiterals;

namespace {

const QString kPrintCustomer = u"张三"_s;
const QString kShop = u"好又多超市"_s;

// Appends and posts one line to a bill's line set. The item column differs by bill (收款项目 on
// receipts, 收入项目 on TForm23), and the remark defaults to an empty string.
void addPrintLine(Platform::ClientDataSet& lines, const QString& itemField, const QString& item,
                  double amount, const QString& remark = QString()) {
    lines.Append();
    lines.FieldByName(itemField)->SetValue(item);
    lines.FieldByName(u"金额"_s)->SetValue(amount);
    lines.FieldByName(u"备注"_s)->SetValue(remark);
    lines.Post();
}

// The fields a template names of one data set: [frxDBDataset1."行号"] and the like.
QStringList templateFields(const QString& path, const QString& dataSet) {
    // The template file stores the quotes around field names as &quot;, so they are turned back
    // into quotes before matching.
    const QString design = QString::fromUtf8(TestSupport::readFile(path)).replace(u"&quot;"_s, u"\""_s);
    // Matches the literal form [dataSet."field"] and captures the field name between the quotes;
    // the data set name is escaped so that its dot and digits match only themselves.
    const QRegularExpression reference(u"\\["_s + QRegularExpression::escape(dataSet) +
                                       u"\\.\"([^\"]+)\"\\]"_s);
    QStringList fields;
    for (const QRegularExpressionMatch& m : reference.globalMatch(design))
        fields << m.captured(1);
    // A field printed in several bands would otherwise be listed once per use.
    fields.removeDuplicates();
    return fields;
}

} // namespace

// Drives the settlement windows through the main form of one MasterFixture, which is started in
// initTestCase, emptied of windows and receipts after each test and stopped at the end.
class TestSettlementPrint : public QObject {
    Q_OBJECT
    MasterFixture fixture;
    // The source tree named by KV_SOURCE_DIR; each window opened through open() reads its report
    // templates from here.
    QString m_sources;

    // Opens the window as the menu does and takes the widget of the active MDI sub-window. The
    // result is null when that widget is not a T, and only a found window is pointed at the
    // templates.
    template <class T> T* open(const QString& component) {
        OpenMenuItem(*fixture.form, *FindMenuItem(component));
        auto* window = qobject_cast<T*>(fixture.form->MdiArea->activeSubWindow()->widget());
        if (window)
            window->SetReportDirectory(m_sources);
        return window;
    }
    // A receipt from the customer with two lines, not yet saved.
    TForm24* receipt(const QString& partner = kPrintCustomer) {
        // The fixed date and time make the bill number 20240305SK00001 and the printed date
        // predictable; the two lines total 1200 + 34.56 = 1234.56.
        auto* bill = open<TForm24>(u"N28"_s);
        bill->Edit1->setText(partner);
        bill->DateTimePicker1->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
        addPrintLine(*bill->ClientDataSet1, u"收款项目"_s, u"三月货款"_s, 1200, u"现金"_s);
        addPrintLine(*bill->ClientDataSet1, u"收款项目"_s, u"运费"_s, 34.56);
        return bill;
    }
    // The preview's first page, as the preview would show it.
    QString preview(SettlementWindow& bill) {
        // While the capture lives, a dialog raised by N5Click goes to onDialog; the page has to be
        // read inside that callback, while the preview is up.
        Platform::MessageCapture capture;
        QString page;
        capture.onDialog = [&](QDialog&) { page = bill.frxReport1->Prepared().pageText(0); };
        bill.N5Click();
        return page;
    }
    // Counts stored lines, not bills: one receipt of two lines counts 2.
    int storedLines() { return fixture.value(u"select count(*) from shoukuan"_s).toInt(); }

private slots:
    void initTestCase() {
        m_sources = qEnvironmentVariable("KV_SOURCE_DIR");
        // Fails early when the variable is unset or points elsewhere, since every test reads
        // templates from that tree.
        QVERIFY2(QFileInfo::exists(m_sources + u"/report/shoukuan.fr3"_s),
                 "KV_SOURCE_DIR names no source tree");
        QVERIFY(fixture.start(u"settlement-print"_s));
        fixture.form->SetCurrentOperator(u"管理员"_s);
        // The shop name is the first part of every printed title, as in 好又多超市[收款单].
        fixture.sql(u"update baobiao set A1 = ?"_s, {kShop});
        // The customer gets 客户单号 0, F5 300 and a phone; the preview shows 单位单号 1, 上结欠 300.00 and
        // 累计结欠 300 − 1234.56 = −934.56.
        fixture.sql(
            u"insert into neibuzenyuan (姓名, F3, F4, F5, 客户单号, 电话) values (?, 0, 0, 300, 0, ?)"_s,
            {kPrintCustomer, u"0731-1234"_s});
    }
    void cleanup() {
        fixture.form->FormCloseChildren(); // the bills a test left unsaved go without asking
        fixture.form->MdiArea->closeAllSubWindows();
        // Each test starts with no stored receipt, so storedLines counts only its own bill.
        fixture.sql(u"delete from shoukuan"_s);
    }
    void cleanupTestCase() { fixture.stop(); }

    void previewSavesFirstAndPrintsTheWholeBill() {
        // The first preview saves the unsaved bill: the save button goes disabled and both lines
        // are stored.
        TForm24* bill = receipt();
        const QString page = preview(*bill);
        QVERIFY(!bill->SpeedButton1->isEnabled());
        QCOMPARE(storedLines(), 2);
        for (const QString& expected :
             {kShop + u"[收款单]"_s, u"客户：张三"_s, u"单据号：20240305SK00001"_s, u"日期：2024-03-05"_s,
              u"单位单号：1"_s, u"电话：0731-1234"_s, u"三月货款"_s, u"运费"_s, u"1200.00"_s, u"34.56"_s,
              u"现金"_s, u"人民币大写：壹仟贰佰叁拾肆元伍角陆分"_s, u"合计金额：1234.56"_s,
              u"上结欠：300.00"_s, u"累计结欠：-934.56"_s, u"操作员：管理员"_s, u"2024-03-05 10:20:00"_s})
            QVERIFY2(page.contains(expected), qPrintable(expected + u" missing in: "_s + page));

        // Printing again prints the saved bill without saving it again.
        QCOMPARE(preview(*bill), page);
        QCOMPARE(storedLines(), 2);
        // The date picker moved after the save changes the printed date, not the stored bill.
        bill->DateTimePicker1->setDate(QDate(2024, 3, 9));
        // The printed date follows the picker, while the stored row keeps the moment of the save.
        QVERIFY(preview(*bill).contains(u"日期：2024-03-09"_s));
        QCOMPARE(fixture.value(u"select 日期 from shoukuan limit 1"_s).toString(), u"2024-03-05 10:20:00"_s);
    }

    void billRenderedToPdf() {
        TForm24* bill = receipt();
        preview(*bill);
        // The PDF and a PNG of the first page are written beside the test binary; the size check
        // only rules out an empty document.
        const QString pdf = QCoreApplication::applicationDirPath() + u"/settlement-shoukuan.pdf"_s;
        QVERIFY(bill->frxReport1->ExportToPdf(pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QVERIFY(bill->frxReport1->RenderPage(0).save(QCoreApplication::applicationDirPath() +
                                                     u"/settlement-shoukuan.png"_s));
    }

    void headerKeepsTheWidths_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("shownPartner");
        const QString longName = u"湖南长沙某某某某某某某某商贸有限公司"_s; // 18 characters, 36 bytes
        QTest::newRow("short name") << kPrintCustomer << kPrintCustomer;
        // At two bytes a character, a 30-byte limit keeps 15 of the 18 characters.
        QTest::newRow("name cut to 30 bytes") << longName << longName.left(15);
    }
    void headerKeepsTheWidths() {
        QFETCH(QString, partner);
        QFETCH(QString, shownPartner);
        TForm24* bill = receipt(partner);
        // After Button6Click the header set ClientDataSet28 must carry the cut name in both
        // partner columns and the total 1234.56 in words.
        bill->Button6Click();
        Platform::ClientDataSet& header = *bill->ClientDataSet28;
        QCOMPARE(header.FieldByName(u"客户"_s)->AsString(), shownPartner);
        QCOMPARE(header.FieldByName(u"供应商名称"_s)->AsString(), shownPartner);
        QCOMPARE(header.FieldByName(u"人民币大写"_s)->AsString(), u"壹仟贰佰叁拾肆元伍角陆分"_s);
        // No row with the name is left behind in baobiaotemp.
        QCOMPARE(fixture.value(u"select count(*) from baobiaotemp where 客户 = ?"_s, {shownPartner}).toInt(),
                 0);
    }

    void templatesFindTheirFields_data() {
        QTest::addColumn<QString>("component");
        QTest::newRow("收款单") << "N28";
        QTest::newRow("付款单") << "N29";
        QTest::newRow("收入单") << "N40";
        QTest::newRow("费用单") << "N41";
    }
    void templatesFindTheirFields() {
        QFETCH(QString, component);
        auto* bill = open<SettlementWindow>(component);
        Platform::MessageCapture capture;
        capture.onDialog = [](QDialog&) {};
        // The capture's empty callback dismisses the designer dialog without user input.
        bill->N9Click(); // the designer loads the template and hands it both data sets
        QCOMPARE(bill->frxReport1->FileName(), bill->TemplatePath());
        for (const QString& dataSet : {u"frxDBDataset1"_s, u"frxDBDataset2"_s}) {
            const QStringList offered = bill->frxReport1->DataSet(dataSet)->fieldNames();
            const QStringList used = templateFields(bill->TemplatePath(), dataSet);
            // An empty list would mean the pattern found nothing, and the loop below would pass
            // without checking a field.
            QVERIFY(!used.isEmpty());
            for (const QString& field : used)
                QVERIFY2(offered.contains(field),
                         qPrintable(dataSet + u"."_s + field + u" is not offered"_s));
        }
    }

    void incomeBillPrintsItsType() {
        fixture.sql(u"insert into shouzhileixin (项目名称) values ('水电费')"_s);
        // N41 opens a TForm23 titled 费用单, whose item column is still 收入项目.
        auto* bill = open<TForm23>(u"N41"_s);
        bill->Edit1->setText(u"水电费"_s);
        addPrintLine(*bill->ClientDataSet1, u"收入项目"_s, u"三月电费"_s, 100);
        const QString page = preview(*bill);
        // Zero places are spelled out in words as well: 100 gives 壹佰零拾零元零角零分.
        for (const QString& expected : {kShop + u"[费用单]"_s, u"收支类型：水电费"_s, u"三月电费"_s,
                                        u"人民币大写：壹佰零拾零元零角零分"_s, u"合计金额：100.00"_s})
            QVERIFY2(page.contains(expected), qPrintable(expected + u" missing in: "_s + page));
        // This bill is stored in shouri and kehuchaxin, which cleanup does not empty.
        fixture.sql(u"delete from shouri"_s);
        fixture.sql(u"delete from kehuchaxin"_s);
    }

    // Three refusals in a row, with no partner, with a zero total and with a kind box holding 往来;
    // none may open a preview, show a message or store a line.
    void refusalsPrintNothing() {
        auto* bill = open<TForm24>(u"N28"_s);
        Platform::MessageCapture capture;
        int previews = 0;
        capture.onDialog = [&](QDialog&) { ++previews; };
        bill->N5Click(); // no partner
        bill->Edit1->setText(kPrintCustomer);
        // Closing and reopening empties the lines, so the next print meets an empty grid.
        bill->ClientDataSet1->Close();
        bill->ClientDataSet1->Open();
        bill->N5Click(); // the blank line it adds totals 0.00
        // The refused print leaves exactly one blank line behind.
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        addPrintLine(*bill->ClientDataSet1, u"收款项目"_s, u"货款"_s, 10);
        bill->ComboBox1->setCurrentText(u"往来"_s);
        bill->N5Click(); // no kind
        QCOMPARE(previews, 0);
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(storedLines(), 0);
    }

    void designerOnAnEmptyBill() {
        auto* bill = open<TForm24>(u"N28"_s);
        Platform::MessageCapture capture;
        QString words;
        capture.onDialog = [&](QDialog&) {
            words = bill->ClientDataSet28->FieldByName(u"人民币大写"_s)->AsString();
        };
        bill->N9Click();
        // On an empty bill the designer also leaves one blank line, a total of 0.00 and 零元零角零分 in
        // the header, and stores nothing.
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(bill->Edit5->text(), u"0.00"_s);
        QCOMPARE(words, u"零元零角零分"_s);
        QCOMPARE(storedLines(), 0);
    }

    void missingTemplatePrintsNoPages() {
        TForm24* bill = receipt();
        QTemporaryDir empty;
        // An empty temporary directory holds no template, so the report has nothing to load.
        bill->SetReportDirectory(empty.path());
        preview(*bill);
        QCOMPARE(bill->frxReport1->PageCount(), 0);
        QCOMPARE(storedLines(), 2); // the bill was saved all the same
    }
};

KV_WINDOW_TEST(TestSettlementPrint)
#include "tst_settlementprint.moc"
