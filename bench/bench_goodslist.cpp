// The goods list 商品资料 over 10,000 goods, as the back office opens it: the real window in the main
// window, connected through the dispatcher to the data server (sockserver and sedran as installed).
// Opening it (the window built, its rows fetched, shown and painted) and a search typed into it (the
// search box changed, the rows fetched again and painted), each beside the window's own statement run
// bare on the database.

#include "backoffice/masterdata/goods/wupin.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/startup.h"
#include "bench/figures.h"
#include "bench/seededshop.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/heaptuning.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGoods = 10000;

QVariantList valuesOf(const Platform::ClientDataSet& data) {
    QVariantList values;
    for (const Platform::Param& p : data.Params())
        values << p.value;
    return values;
}

// The statement the dataset last ran, bare on the database.
int readAllOf(Bench::BareStatements& bare, const Platform::ClientDataSet& data) {
    return bare.readAll(data.CommandText, valuesOf(data));
}

} // namespace

class BenchGoodsList : public QObject {
    Q_OBJECT
    std::unique_ptr<Bench::SeededShop> m_shop;
    std::unique_ptr<Kavrel::TForm1> m_form;

    Kavrel::TForm7* open() {
        auto* list = new Kavrel::TForm7;
        m_form->ShowChild(list);
        list->DBGrid1->viewport()->repaint();
        return list;
    }
    static void close(Kavrel::TForm7* list) {
        QPointer<Kavrel::TForm7> gone(list);
        list->SpeedButton7Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (gone)
            qFatal("the goods list did not close");
    }

private slots:
    void initTestCase() {
        m_shop = std::make_unique<Bench::SeededShop>(Sedran::DbSettings::Kind::Sqlite, kGoods);
        QVERIFY(m_shop->started());
        Kavrel::StartupSettings settings;
        settings.port = m_shop->port();
        m_form = std::make_unique<Kavrel::TForm1>(settings);
        m_form->resize(1024, 768);
        m_form->show();
        QVERIFY(Kavrel::ConnectAndTest(*m_form->SocketConnection1, *m_form->ClientDataSet2, u"127.0.0.1"_s));
    }
    void cleanupTestCase() {
        m_form->FormModeTag = 1;
        m_form.reset();
        m_shop.reset();
    }

    void openList() {
        Kavrel::TForm7* first = open();
        QCOMPARE(first->ClientDataSet1->RecordCount(), kGoods);
        QCOMPARE(readAllOf(m_shop->bare(), *first->ClientDataSet1), kGoods);
        const QString sql = first->ClientDataSet1->CommandText;
        const QVariantList values = valuesOf(*first->ClientDataSet1);
        close(first);
        Bench::Samples opening, raw;
        for (int i = 0, n = Bench::repetitions(15); i < n; ++i) {
            Kavrel::TForm7* list = nullptr;
            opening.add(Bench::msOf([&] { list = open(); }));
            close(list);
            raw.add(Bench::msOf([&] { m_shop->bare().readAll(sql, values); }));
        }
        Bench::print(
            Bench::figure(u"goods list of 10,000 goods opened"_s, opening, u"its statement, bare"_s, raw));
    }

    // Each search text lists 111 goods (测试商品12号, 120..129, 1200..1299).
    void searchList() {
        Kavrel::TForm7* list = open();
        list->ComboBox1->setCurrentText(u"名称编号"_s);
        const QStringList texts{u"商品12"_s, u"商品34"_s};
        Bench::Samples searching, raw;
        for (int i = 0, n = Bench::repetitions(40); i < n; ++i) {
            searching.add(Bench::msOf([&] {
                list->Edit1->setText(texts.at(i % 2));
                list->DBGrid1->viewport()->repaint();
            }));
            QCOMPARE(list->ClientDataSet1->RecordCount(), 111);
            raw.add(Bench::msOf([&] { readAllOf(m_shop->bare(), *list->ClientDataSet1); }));
        }
        close(list);
        Bench::print(Bench::figure(u"search typed into that list (111 rows listed)"_s, searching,
                                   u"its statement, bare"_s, raw));
    }
};

int main(int argc, char** argv) {
    Platform::keepFreedMemoryForRequests(); // as the back office does
    Platform::Application app(argc, argv);
    BenchGoodsList bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_goodslist.moc"
