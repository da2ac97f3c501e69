// The counterpart inquiry TForm28 against a live server: the partners' daily rows of a range, of one
// partner typed or picked, the eleven totals of the rows listed, and the title-click sort.

#include "backoffice/inquiries/kehuchaxin.h"
#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "tests/inquiries/inquiryfixture.h"
#include "tests/runner/windowtest.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;

// Tests the counterpart inquiry over kehuchaxin rows seeded once: two for 张三 and one for 可口公司
// today, plus one 张三 row two days back. A freshly opened inquiry lists only today's three rows.
// StatusBar1 holds the totals' titles and StatusBar2 their eleven values, which values() reads in
// label order. cleanup closes children, so each slot starts from the default range.
class TestPartnerInquiry : public QObject {
    Q_OBJECT
    InquiryFixture fx;
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

    // amounts must hold the ten figures in the column order noted below, and 收支类型 is always empty.
    void addRow(const QString& day, const QString& partner, const QList<double>& amounts) {
        fx.sql(u"insert into kehuchaxin (日期, 往来单位, 客户类型, 销售金额, 销退金额, 进货金额, 进退金额, "
               u"实收, 实付, "
               "收款, 付款, 收支类型, 收入, 费用) values (?, ?, '客户', ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?)"_s,
               QVariantList{day, partner} + QVariantList(amounts.begin(), amounts.end()));
    }
    TForm28* openInquiry() {
        return qobject_cast<TForm28*>(ShowChildByCaption(*fx.form, 37, u"往来单位查询"_s, u"TForm28"_s));
    }
    static QStringList values(TForm28* inquiry) {
        QStringList texts;
        for (QLabel* label : inquiry->StatusBar2->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
    static QStringList partners(ClientDataSet& rows) {
        QStringList found;
        for (rows.First(); !rows.Eof(); rows.Next())
            found << rows.FieldByName(u"往来单位"_s)->AsString();
        return found;
    }

private slots:
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.open(u"partnerinquiry"_s));
        fx.sql(
            u"insert into neibuzenyuan (编号, 姓名, 拼音码, 客户单号, F5) values ('K1', '张三', 'zs', 0, 0)"_s);
        //                         销售 销退 进货 进退 实收 实付 收款 付款 收入 费用
        addRow(today, u"张三"_s, {100, 5, 0, 0, 100, 0, 50, 0, 0, 0});
        addRow(today, u"可口公司"_s, {0, 0, 50, 8, 0, 40, 0, 30, 0, 0});
        addRow(today, u"张三"_s, {20, 0, 0, 0, 0, 0, 0, 0, 20, 10});
        // 999 in 销售 and 实收, two days back, so a sum that shows 999 means the range let this row
        // in.
        addRow(QDate::currentDate().addDays(-2).toString(u"yyyy-MM-dd"_s), u"张三"_s,
               {999, 0, 0, 0, 999, 0, 0, 0, 0, 0});
    }
    void cleanupTestCase() { fx.close(); }
    void cleanup() { fx.closeChildren(); }

    void totalsOfTheRowsListed() {
        TForm28* inquiry = openInquiry();
        QVERIFY(inquiry);
        QCOMPARE(inquiry->ClientDataSet1->RecNo(), 1);
        QCOMPARE(partners(*inquiry->ClientDataSet1).size(), 3);
        // In this order 收款 and 付款 come before 实收 and 实付. The last value fits 100 + 50 + 20 − 40 −
        // 30 − 10 = 90 (实收 + 收款 + 收入 − 实付 − 付款 − 费用).
        QCOMPARE(values(inquiry),
                 (QStringList{u"120.00"_s, u"5.00"_s, u"50.00"_s, u"8.00"_s, u"50.00"_s, u"30.00"_s,
                              u"100.00"_s, u"40.00"_s, u"20.00"_s, u"10.00"_s, u"90.00"_s}));
        // The title for the eleventh value.
        QCOMPARE(inquiry->StatusBar1->findChildren<QLabel*>().last()->text(), u"总收入"_s);
        inquiry->grab().save(u"/tmp/inq_partners.png"_s);
        // A first day after the last: nothing listed, nothing summed.
        inquiry->DateTimePicker1->setDate(QDate::currentDate().addDays(1));
        inquiry->SpeedButton4->click();
        QVERIFY(inquiry->ClientDataSet1->IsEmpty());
        QCOMPARE(values(inquiry), QStringList(11, u"0.00"_s));
    }

    void onePartnerTypedOrPicked() {
        TForm28* inquiry = openInquiry();
        inquiry->Edit1->setText(u"可口公司"_s);
        QTest::keyClick(inquiry->Edit1, Qt::Key_Return); // Enter does not query
        QCOMPARE(partners(*inquiry->ClientDataSet1).size(), 3);
        inquiry->SpeedButton4->click();
        QCOMPARE(partners(*inquiry->ClientDataSet1), QStringList{u"可口公司"_s});
        // A quote in the name lists nothing and shows no error.
        inquiry->Edit1->setText(u"可口'公司"_s);
        inquiry->SpeedButton4->click();
        QVERIFY(inquiry->ClientDataSet1->IsEmpty());
        // Opens the customer list for picking; the mode number is what the list is opened with.
        inquiry->N1Click();
        QCOMPARE(fx.form->FormModeTag, 462);
        auto* list = qobject_cast<MasterListWindow*>(fx.form->FindChildByCaption(u"客户资料"_s));
        QVERIFY(list && list->ClientDataSet1->Locate(u"姓名"_s, u"张三"_s));
        // Double-clicking a customer writes the name back into the inquiry's box.
        list->DBGrid1DblClick();
        QCOMPARE(inquiry->Edit1->text(), u"张三"_s);
        inquiry->SpeedButton4->click();
        QCOMPARE(partners(*inquiry->ClientDataSet1), (QStringList{u"张三"_s, u"张三"_s}));
        // For 张三's two rows today, 100 + 50 + 20 − 10 gives 160.
        QCOMPARE(values(inquiry).last(), u"160.00"_s);
    }

    void titleClicksSortByTurns() {
        TForm28* inquiry = openInquiry();
        ClientDataSet& rows = *inquiry->ClientDataSet1;
        // The first click sorts ascending, so 可口公司's 0 comes first; the second click reverses it,
        // putting 张三's 100 first.
        inquiry->DBGrid1TitleClick(3, u"销售金额"_s);
        QCOMPARE(partners(rows), (QStringList{u"可口公司"_s, u"张三"_s, u"张三"_s}));
        rows.First();
        QCOMPARE(rows.FieldByName(u"销售金额"_s)->AsFloat(), 0.0);
        inquiry->DBGrid1TitleClick(3, u"销售金额"_s);
        rows.First();
        QCOMPARE(rows.FieldByName(u"销售金额"_s)->AsFloat(), 100.0);
        // A new query drops the sort; the totals are the same in any order.
        inquiry->SpeedButton4->click();
        QCOMPARE(values(inquiry).first(), u"120.00"_s);
        // The printout still prepares after the new query.
        QVERIFY(inquiry->Printout().Prepare());
    }
};

KV_WINDOW_TEST(TestPartnerInquiry)
#include "tst_partnerinquiry.moc"
