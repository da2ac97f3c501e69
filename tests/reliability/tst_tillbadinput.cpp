// Bad input at the till: the bad texts typed into every box of the sale window, in sale and in return
// mode, then Enter. The till says what is wrong in Chinese, stores nothing, and its goods search lists
// only the goods that hold a wildcard typed.

#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagecapture.h"
#include "tests/reliability/badinput.h"
#include "tests/runner/windowtest.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/poskaidan.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace BadInput;

class TestTillBadInput : public QObject {
    Q_OBJECT
    std::unique_ptr<TillTest::SaleSession> session;
    std::unique_ptr<DigestCache> digests;

    // The till server's own connection of the test, which it names for itself.
    static QSqlDatabase testConnection() {
        for (const QString& name : QSqlDatabase::connectionNames())
            if (name.startsWith(u"tilltest-"_s))
                return QSqlDatabase::database(name);
        return {};
    }

private slots:
    void initTestCase() {
        session = std::make_unique<TillTest::SaleSession>([](TillTest::TillServer& server) {
            TillTest::seedShopForSale(server);
            server.exec(u"insert into kuchun (编号, 条码, 名称, 单位, 单价) values ('2001', '6909999999993', "
                        u"'9%米醋', '瓶', 5), ('2002', '6909999999994', '笔_芯', '支', 1)"_s);
        });
        QVERIFY(session->ready());
        QVERIFY(session->server().exec(u"update kuchun set 选中 = 0"_s)); // none chosen yet
        QSqlDatabase db = testConnection();
        QVERIFY(db.isOpen());
        digests = std::make_unique<DigestCache>(db);
    }

    void cleanupTestCase() {
        digests.reset();
        session.reset();
    }

    void saleBoxes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        for (const auto& [modeName, mode] :
             {std::pair{"sale", Tolvin::SaleMode}, {"return", Tolvin::ReturnMode}})
            for (const BadText& bad : badTexts())
                QTest::newRow(qPrintable(QLatin1StringView(modeName) + u' ' + QLatin1StringView(bad.name)))
                    << int(mode) << bad.text;
    }

    void saleBoxes() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        Platform::MessageCapture capture;
        auto window = session->openSaleWindow(mode);
        capture.clear();
        const Digest before = digests->current();
        const QList<QLineEdit*> boxes = typingBoxes(*window);
        QVERIFY(!boxes.isEmpty());
        bool listedWildcard = false;
        for (QLineEdit* found : boxes) {
            QPointer<QLineEdit> box = found;
            const QString where = nameOf(*box);
            const QString original = box->text();
            if (isWildcard(typed))
                box->setText(kFindsNothing);
            const QStringList listed = rowsOf(*window->ClientDataSet2);
            typeInto(*box, typed);
            const QStringList texts{typed, box->text()};
            const QStringList goods = rowsOf(*window->ClientDataSet2);
            listedWildcard = listedWildcard || (isWildcard(typed) && goods != listed && !goods.isEmpty());
            if (isWildcard(typed) && goods != listed)
                for (const QString& row : goods)
                    QVERIFY2(row.contains(typed), qPrintable(where + u" listed "_s + row.left(200)));
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY2(box, qPrintable(where + u": Enter closed the sale window"_s));
            for (const Platform::MessageRequest& message : capture.shown)
                QVERIFY2(isClearMessage(message.text, texts),
                         qPrintable(where + u" showed an unclear message: "_s + message.text.left(300)));
            capture.clear();
            // Enter in the goods search adds the goods, which marks them 选中 as every line does: no
            // change of the bad text's making.
            QVERIFY(session->server().exec(u"update kuchun set 选中 = 0 where 选中 <> 0"_s));
            const auto changes = changesBetween(before, digests->current());
            QVERIFY2(changes.isEmpty(), qPrintable(where + u" changed the database: "_s + describe(changes)));
            if (box->isEnabled() && !box->isReadOnly())
                box->setText(original);
        }
        QVERIFY2(!isWildcard(typed) || listedWildcard,
                 "the goods search found no goods holding the wildcard");
    }
};

KV_WINDOW_TEST(TestTillBadInput)

#include "tst_tillbadinput.moc"
