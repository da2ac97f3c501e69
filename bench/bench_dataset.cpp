// Times the dataset's hot paths on a packet of 10,000 rows by 50 fields: open and walk, locate,
// filter and index. Run by hand: build/bench/bench_dataset
#include "platform/dataset/clientdataset.h"
#include "platform/ui/datasetmodel.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Platform;

namespace {

// 20 text, 10 int, 10 float, 5 money, 3 datetime (as text, as the wire sends it), 2 bool.
DataPacket widePacket(int rows) {
    // Field index decides the type: 0–19 text of size 20, then int, float, money, datetime and
    // bool. Only text fields get a nonzero size.
    DataPacket p;
    for (int c = 0; c < 50; ++c) {
        FieldType type = FieldType::Text;
        if (c >= 20 && c < 30)
            type = FieldType::Int;
        else if (c >= 30 && c < 40)
            type = FieldType::Float;
        else if (c >= 40 && c < 45)
            type = FieldType::Money;
        else if (c >= 45 && c < 48)
            type = FieldType::DateTime;
        else if (c >= 48)
            type = FieldType::Bool;
        p.fields.append({QStringLiteral("f%1").arg(c), type, type == FieldType::Text ? 20 : 0});
    }
    p.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        row.reserve(50);
        for (int c = 0; c < 50; ++c) {
            switch (p.fields[c].type) {
            case FieldType::Text:
                // With 10,000 rows, r=1, c=0 gives 7919 and r=2, c=3 gives 5841. Since 7919 and
                // 10,000 share no factor, each row's f0 is different.
                row.append(QStringLiteral("商品%1-%2").arg((r * 7919 + c) % rows).arg(c));
                break;
            case FieldType::Int:
                // For example, r=2, c=21 gives (62+21)%1000 = 83.
                row.append(qint64((r * 31 + c) % 1000));
                break;
            case FieldType::Float:
            case FieldType::Money:
                // Values run in quarter steps from 0 to 2499.75. For example, r=1, c=30 gives 47/4
                // = 11.75.
                row.append(double((r * 17 + c) % 10000) / 4);
                break;
            case FieldType::DateTime:
                // The month is 1 + r%12, the day 1 + r%28 and the minute r%60, each padded to two
                // digits. For example, r=13 gives month 02, day 14, minute 13.
                row.append(QStringLiteral("2024-%1-%2 10:%3:00")
                               .arg(1 + r % 12, 2, 10, QLatin1Char('0'))
                               .arg(1 + r % 28, 2, 10, QLatin1Char('0'))
                               .arg(r % 60, 2, 10, QLatin1Char('0')));
                break;
            default:
                // Even rows are true, odd rows false.
                row.append(r % 2 == 0);
            }
        }
        p.rows.append(row);
    }
    return p;
}

} // namespace

// Each benchmark loads the shared packet into its own ClientDataSet, so no slot sees another
// slot's filter, index or position.
class BenchDataSet : public QObject {
    Q_OBJECT
private slots:
    // Built once; every slot reads the same 10,000 by 50 packet.
    void initTestCase() { packet = widePacket(10000); }

    // One timed pass, loading included, that sums f30, the first float field. The sum is printed
    // and checked above zero, so the walk's reads are used; row 0 alone adds 30/4 = 7.5.
    void openAndWalkOnce() {
        QElapsedTimer timer;
        timer.start();
        ClientDataSet ds;
        ds.LoadPacket(packet);
        double sum = 0;
        Field* f = ds.FieldByName("f30");
        for (ds.First(); !ds.Eof(); ds.Next())
            sum += f->AsFloat();
        qInfo("open 10000 x 50 and walk: %lld ms (sum %.0f)", timer.elapsed(), sum);
        QVERIFY(sum > 0);
    }

    void openAndWalk() {
        QBENCHMARK {
            ClientDataSet ds;
            ds.LoadPacket(packet);
            Field* f = ds.FieldByName("f30");
            for (ds.First(); !ds.Eof(); ds.Next())
                f->AsFloat();
        }
    }

    void locate() {
        ClientDataSet ds;
        ds.LoadPacket(packet);
        // The value is unique (see widePacket), so the only match is the last row, 9999, whose f0
        // is 商品2081-0.
        const QString last = packet.rows.last().at(0).toString();
        QBENCHMARK {
            ds.First();
            QVERIFY(ds.Locate("f0", QVariant(last)));
        }
    }

    void filter() {
        ClientDataSet ds;
        ds.LoadPacket(packet);
        // The filter spans a float, a text and an int field. The benchmark times turning it on and
        // off again.
        ds.SetFilter("f30 > 1000 and f1 <> '' and f20 < 500");
        QBENCHMARK {
            ds.SetFiltered(true);
            ds.SetFiltered(false);
        }
    }

    void indexTwoFields() {
        ClientDataSet ds;
        ds.LoadPacket(packet);
        ds.AddIndex("byText", "f1;f30", "f30");
        // Each iteration switches to one index and then the other, so both orderings are applied
        // every pass.
        ds.AddIndex("byNumber", "f21;f31");
        QBENCHMARK {
            ds.SetIndexName("byText");
            ds.SetIndexName("byNumber");
        }
    }

    void modelResetOn100000Rows() {
        ClientDataSet ds;
        DataPacket big;
        big.fields = packet.fields;
        // Appending the packet's rows ten times gives 100,000 rows that repeat every 10,000.
        for (int i = 0; i < 10; ++i)
            big.rows.append(packet.rows);
        ds.LoadPacket(big);
        DataSetModel model(&ds);
        QBENCHMARK {
            ds.NotifyFieldsChanged();
            QCOMPARE(model.rowCount(), 100000);
        }
    }

private:
    DataPacket packet;
};

QTEST_MAIN(BenchDataSet)
#include "bench_dataset.moc"
