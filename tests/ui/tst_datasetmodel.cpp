/*
 * Checks DataSetModel as a table over a ClientDataSet loaded from goodsPacket. Visible fields
 * become columns, and cells give display text or raw values. Edits, the current row, filtering and
 * closing pass between the model and the dataset. init runs before each test: it sets field
 * properties and calls NotifyFieldsChanged before making the model, so every test starts from four
 * columns over four rows.
 */
#include "platform/ui/datasetmodel.h"
#include "tests/dataset/datasetfixture.h"
#include "tests/runner/testentry.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>

using namespace Platform;

class TstDataSetModel : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ds = std::make_unique<ClientDataSet>();
        ds->LoadPacket(goodsPacket());
        ds->FieldByName("编号")->DisplayLabel = "商品编号";
        ds->FieldByName("名称")->Visible = false;
        ds->FieldByName("单价")->DisplayFormat = "0.00";
        ds->FieldByName("仓库")->ReadOnly = true;
        ds->NotifyFieldsChanged();
        model = std::make_unique<DataSetModel>(ds.get());
    }

    void columnsAreTheVisibleFields() {
        QCOMPARE(model->columnCount(), 4);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("商品编号"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("数量"));
        QCOMPARE(model->fieldAt(2), ds->FieldByName("单价"));
        // Field properties reach the model only through NotifyFieldsChanged, which resets it once;
        // showing 名称 again makes five columns.
        ds->FieldByName("名称")->Visible = true;
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        ds->NotifyFieldsChanged();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model->columnCount(), 5);
    }

    void cellsShowFormattedTextAndEditValues() {
        const QModelIndex price = model->index(1, 2);
        // Row 1's price 1.2 goes through DisplayFormat "0.00" for display, while EditRole returns
        // the number unformatted.
        QCOMPARE(model->data(price).toString(), QString("1.20"));
        QCOMPARE(model->data(price, Qt::EditRole), QVariant(1.2));
        QCOMPARE(model->data(model->index(3, 1)).toString(), QString());
    }

    void editingFollowsTheDataSet() {
        // Model rows count from 0 and RecNo from 1, so writing row 2 moves the dataset to record 3
        // and puts it in Edit; no change counts until the record is posted.
        QVERIFY(model->setData(model->index(2, 1), "7"));
        QCOMPARE(ds->RecNo(), 3);
        QCOMPARE(ds->State(), DataSetState::Edit);
        QCOMPARE(model->data(model->index(2, 1)).toString(), QString("7"));
        QCOMPARE(ds->ChangeCount(), 0);
        model->setCurrentRow(0); // leaving the row posts it
        QCOMPARE(ds->State(), DataSetState::Browse);
        QCOMPARE(ds->ChangeCount(), 1);

        QSignalSpy errors(model.get(), &DataSetModel::errorOccurred);
        // Text the quantity field refuses is not written, and errorOccurred's message names that
        // text.
        QVERIFY(!model->setData(model->index(0, 1), "abc"));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().at(0).toString().contains("abc"));
    }

    void readOnlyFieldsAreNotEditable() {
        // Column 3 is 仓库, made read-only in init, so the refused write never puts the dataset into
        // Edit.
        QVERIFY(!(model->flags(model->index(0, 3)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!model->setData(model->index(0, 3), "x"));
        QCOMPARE(ds->State(), DataSetState::Browse);
    }

    void currentRowFollowsBothWays() {
        QSignalSpy moved(model.get(), &DataSetModel::currentRowChanged);
        // currentRowChanged carries the 0-based row, 3 for the last of four; setCurrentRow(1)
        // moves the dataset back to RecNo 2.
        ds->Last();
        QCOMPARE(moved.last().at(0).toInt(), 3);
        QCOMPARE(model->currentRow(), 3);
        model->setCurrentRow(1);
        QCOMPARE(ds->RecNo(), 2);
    }

    void rowColourAndWidths() {
        model->rowColor = [](int row) { return row % 2 == 0 ? QColor(229, 236, 249) : QColor(); };
        QCOMPARE(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(229, 236, 249));
        QVERIFY(!model->data(model->index(1, 0), Qt::BackgroundRole).isValid());
        // Header size hints follow DisplayWidth: 40 must make the quantity column more than 1.5
        // times the width of column 0.
        ds->FieldByName("数量")->DisplayWidth = 40;
        const int wide = model->headerData(1, Qt::Horizontal, Qt::SizeHintRole).toSize().width();
        const int narrow = model->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize().width();
        QVERIFY2(wide > narrow * 3 / 2, qPrintable(QStringLiteral("%1 vs %2").arg(wide).arg(narrow)));
    }

    void filteringResetsTheRows() {
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        // Setting the filter text and then turning filtering on give one reset between them; 3 of
        // the 4 rows pass, and a closed dataset shows none.
        ds->SetFilter("单价 > 2");
        ds->SetFiltered(true);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model->rowCount(), 3);
        ds->Close();
        QCOMPARE(model->rowCount(), 0);
    }

private:
    std::unique_ptr<ClientDataSet> ds;
    std::unique_ptr<DataSetModel> model;
};

KV_TEST_GUI(TstDataSetModel)
#include "tst_datasetmodel.moc"
