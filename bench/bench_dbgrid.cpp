// A grid over 100,000 rows: shown, scrolled to the end and back, and its current row moved.
#include "platform/dataset/clientdataset.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "tests/runner/testmain.h"

#include <QScrollBar>

using namespace Platform;

// Benchmark of a DBGrid showing a dataset of kRows rows with four fields. The dataset is filled
// once and shared by every iteration.
class BenchDBGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        DataPacket packet;
        packet.fields = {{QStringLiteral("编号"), FieldType::Text, 20},
                         {QStringLiteral("名称"), FieldType::Text, 30},
                         {QStringLiteral("单价"), FieldType::Float, 0},
                         {QStringLiteral("库存数量"), FieldType::Float, 0}};
        // For example, i=200 gives code 100200, price 100.0 and stock 200%97 = 6.
        for (int i = 0; i < kRows; ++i)
            packet.rows << QVariantList{QString::number(100000 + i), QStringLiteral("商品名称%1").arg(i),
                                        i * 0.5, double(i % 97)};
        m_data.LoadPacket(packet);
        QCOMPARE(m_data.RecordCount(), kRows);
    }

    void showAndScroll() {
        // Each iteration builds a new grid and waits for it to be exposed. It then scrolls to the
        // end and to the middle, repainting synchronously after each scroll. Last() must then make
        // the grid's current row the final one.
        QBENCHMARK {
            DBGrid grid;
            grid.setRowColor(oddRowShading());
            grid.resize(1000, 700);
            grid.setDataSet(&m_data);
            grid.show();
            QVERIFY(QTest::qWaitForWindowExposed(&grid));
            grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
            grid.viewport()->repaint();
            grid.verticalScrollBar()->setValue(kRows / 2);
            grid.viewport()->repaint();
            m_data.Last();
            QCOMPARE(grid.currentIndex().row(), kRows - 1);
            grid.viewport()->repaint();
        }
    }

private:
    static constexpr int kRows = 100000;
    ClientDataSet m_data;
};

KV_GUI_TEST_MAIN(BenchDBGrid)
#include "bench_dbgrid.moc"
