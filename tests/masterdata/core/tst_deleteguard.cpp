// What 删 除 asks or refuses before a customer, supplier or goods item goes, and the retail customer's
// name kept by an edit, without a server.

#include "backoffice/masterdata/core/deleteguard.h"
#include "backoffice/masterdata/core/recordrules.h"
#include "platform/dataset/clientdataset.h"
#include "rules/membership/retailcustomer.h"
#include "tests/runner/testentry.h"

using namespace Qt::StringLiterals;
using namespace Kavrel;

// Registering the metatype lets QList<StockRow> serve as a QTest data column for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(QList<Kavrel::StockRow>)

class TestDeleteGuard : public QObject {
    Q_OBJECT

private slots:
    void partners_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("owed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("text");
        // The generic question is expected whenever no balance is worth mentioning.
        const QString generic = kDeleteQuestion;
        QTest::newRow("customer owing nothing") << true << u"李四"_s << 0.0 << false << generic;
        // 0.004 is below a cent, so it is treated as no balance.
        QTest::newRow("less than a cent is nothing") << true << u"李四"_s << 0.004 << false << generic;
        QTest::newRow("customer owing")
            << true << u"王记超市"_s << 101.47 << false
            << u"客户“王记超市”尚有欠款 101.47 元，删除后欠款记录也将删除。确实要删除吗?"_s;
        QTest::newRow("customer paid ahead")
            << true << u"王记超市"_s << -20.0 << false
            << u"客户“王记超市”累计结欠 -20.00 元，删除后欠款记录也将删除。确实要删除吗?"_s;
        QTest::newRow("supplier owed")
            << false << u"华东食品厂"_s << 350.0 << false
            << u"供应商“华东食品厂”尚有欠款 350.00 元，删除后欠款记录也将删除。确实要删除吗?"_s;
        QTest::newRow("supplier owed nothing") << false << u"华东食品厂"_s << 0.0 << false << generic;
        // The retail customer is refused whatever its balance, and its name still matches with
        // blanks around it.
        QTest::newRow("the retail customer")
            << true << Rules::kRetailCustomer << 0.0 << true << kRetailCustomerNotDeleted;
        QTest::newRow("the retail customer with its history")
            << true << u" 零售客户 "_s << 258.80 << true << kRetailCustomerNotDeleted;
        // Only a customer is protected; a supplier with the same name gets the generic question.
        QTest::newRow("a supplier of that name is only a supplier")
            << false << Rules::kRetailCustomer << 0.0 << false << generic;
    }
    void partners() {
        QFETCH(bool, customer);
        QFETCH(QString, name);
        QFETCH(double, owed);
        const DeleteStep step =
            PartnerDeleteStep(customer ? PartnerKind::Customer : PartnerKind::Supplier, name, owed);
        QTEST(step.refused, "refused");
        QTEST(step.text, "text");
    }

    void goods_data() {
        QTest::addColumn<double>("stock");
        QTest::addColumn<QList<StockRow>>("rows");
        QTest::addColumn<QString>("text");
        const QString rest = u"，删除后库存也将删除。确实要删除吗?"_s;
        // A row with an empty warehouse name stands for the all-warehouse total; zero everywhere,
        // or no rows at all, gives the generic question.
        QTest::newRow("no stock anywhere")
            << 0.0 << QList<StockRow>{{u"一号仓"_s, 0}, {{}, 0}} << kDeleteQuestion;
        QTest::newRow("no stock rows") << 0.0 << QList<StockRow>{} << kDeleteQuestion;
        // The goods row's own stock is reported without a warehouse, with a whole number as 16 and
        // a fraction as 2.5, followed by the unit.
        QTest::newRow("the goods row's stock")
            << 16.0 << QList<StockRow>{{u"一号仓"_s, 16}, {{}, 16}} << u"商品“可乐”尚有库存 16盒"_s + rest;
        QTest::newRow("a fraction") << 2.5 << QList<StockRow>{} << u"商品“可乐”尚有库存 2.5盒"_s + rest;
        // The goods row shows 0 but 二号仓 holds 5, so the message names that warehouse and its
        // quantity.
        QTest::newRow("stock in one warehouse only")
            << 0.0 << QList<StockRow>{{u"一号仓"_s, 0}, {u"二号仓"_s, 5}, {{}, 0}}
            << u"商品“可乐”在仓库“二号仓”尚有库存 5盒"_s + rest;
        // Only the all-warehouse row is non-zero (-3), so it is reported without a warehouse,
        // negative sign included.
        QTest::newRow("only the all-warehouse row")
            << 0.0 << QList<StockRow>{{u"一号仓"_s, 0}, {{}, -3}} << u"商品“可乐”尚有库存 -3盒"_s + rest;
    }
    void goods() {
        QFETCH(double, stock);
        QFETCH(QList<StockRow>, rows);
        const DeleteStep step = GoodsDeleteStep(u"可乐"_s, u"盒"_s, stock, rows);
        // A goods deletion is never refused, only asked about.
        QVERIFY(!step.refused);
        QTEST(step.text, "text");
    }

    // The till finds the retail customer by its name: an edit may not take it away.
    void retailCustomerKeepsItsName_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("renamed") << Rules::kRetailCustomer << true << u"散客"_s << true;
        QTest::newRow("emptied") << Rules::kRetailCustomer << true << QString() << true;
        QTest::newRow("blanks around it") << Rules::kRetailCustomer << true << u" 零售客户 "_s << false;
        QTest::newRow("another customer renamed") << u"李四"_s << true << u"李五"_s << false;
        QTest::newRow("an add beside it") << Rules::kRetailCustomer << false << u"散客"_s << false;
    }
    void retailCustomerKeepsItsName() {
        QFETCH(QString, current);
        QFETCH(bool, editing);
        QFETCH(QString, typed);
        Platform::ClientDataSet list;
        list.AddField(u"姓名"_s, Platform::FieldType::Text, 20);
        // This builds a one-row list whose current record holds the name being edited.
        list.CreateDataSet();
        list.Append();
        list.FieldByName(u"姓名"_s)->SetAsString(current);
        list.Post();
        const QString message = u"零售客户是前台销售使用的客户，不能改名!"_s;
        RecordRules rules;
        rules.kept = {{u"姓名"_s, Rules::kRetailCustomer, message}};
        RecordTexts texts{{u"姓名"_s, typed}};
        // A stop is expected only when editing the row whose current name is the retail customer
        // and the trimmed typed name differs from it; an add, or an edit of another customer,
        // passes.
        const std::optional<CheckStop> stop = CheckRecord(rules, texts, {nullptr, &list, editing});
        QFETCH(bool, stopped);
        QCOMPARE(stop.has_value(), stopped);
        if (stopped)
            QCOMPARE(stop->message, message);
    }
};

KV_TEST_CORE(TestDeleteGuard)
#include "tst_deleteguard.moc"
