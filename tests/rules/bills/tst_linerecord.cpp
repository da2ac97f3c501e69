// The bill line's record: what the save reads of a line (ReadBillLines), a record that lacks a field
// refused rather than read as blank, and a window's view of the record (its columns, its own fields).

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "rules/bills/billlines.h"
#include "rules/bills/linerecord.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Rules;
using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::FieldKind;
using Platform::FieldType;

namespace {

// The fields ReadBillLines reads, each with a value to write and what the read line then holds.
struct ReadField {
    // The column name in the line dataset.
    QString name;
    QVariant value;
    // Pulls the matching member out of the read line so it can be compared with value. For 码数 it
    // gives an invalid QVariant when the line has no size.
    std::function<QVariant(const BillLine&)> read;
};

// Drives both everyFieldIsRead and the rows of aMissingFieldIsAnError, so adding an entry here
// adds one check there and two data rows. Some columns fill members with other names, for example
// 优惠金额 → cost, 库存数量 → memberPrice, 开单价 → salesPrice1.
QList<ReadField> readFields() {
    return {
        {u"编号"_s, u"A01"_s, [](const BillLine& l) { return QVariant(l.code); }},
        {u"条码"_s, u"690001"_s, [](const BillLine& l) { return QVariant(l.barcode); }},
        {u"名称"_s, u"可乐"_s, [](const BillLine& l) { return QVariant(l.name); }},
        {u"品牌名"_s, u"甜水"_s, [](const BillLine& l) { return QVariant(l.brand); }},
        {u"规格"_s, u"500ml"_s, [](const BillLine& l) { return QVariant(l.model); }},
        {u"单位"_s, u"瓶"_s, [](const BillLine& l) { return QVariant(l.unit); }},
        {u"类别"_s, u"饮料"_s, [](const BillLine& l) { return QVariant(l.category); }},
        {u"路径"_s, u"01.02"_s, [](const BillLine& l) { return QVariant(l.path); }},
        {u"备注"_s, u"特价"_s, [](const BillLine& l) { return QVariant(l.remark); }},
        {u"领取数量"_s, 3.5, [](const BillLine& l) { return QVariant(l.quantity); }},
        {u"附加数量"_s, 12.0, [](const BillLine& l) { return QVariant(l.factor); }},
        {u"单价"_s, 2.25, [](const BillLine& l) { return QVariant(l.price); }},
        {u"折扣"_s, 90.0, [](const BillLine& l) { return QVariant(l.discount); }},
        {u"金额"_s, 7.09, [](const BillLine& l) { return QVariant(l.amount); }},
        {u"进货均价"_s, 1.5, [](const BillLine& l) { return QVariant(l.averageCost); }},
        {u"优惠金额"_s, 1.75, [](const BillLine& l) { return QVariant(l.cost); }},
        {u"帐面数量"_s, 8.0, [](const BillLine& l) { return QVariant(l.bookQuantity); }},
        {u"提成比率"_s, 0.05, [](const BillLine& l) { return QVariant(l.commissionRate); }},
        {u"码数"_s, 38, [](const BillLine& l) { return l.size ? QVariant(*l.size) : QVariant(); }},
        {u"赠品"_s, true, [](const BillLine& l) { return QVariant(l.gift); }},
        {u"卡号"_s, u"8001"_s, [](const BillLine& l) { return QVariant(l.cardNumber); }},
        {u"开单价"_s, 2.1, [](const BillLine& l) { return QVariant(l.salesPrice1); }},
        {u"开单金额"_s, 2.2, [](const BillLine& l) { return QVariant(l.salesPrice2); }},
        {u"零售价"_s, 2.3, [](const BillLine& l) { return QVariant(l.salesPrice3); }},
        {u"批发价"_s, 2.4, [](const BillLine& l) { return QVariant(l.salesPrice4); }},
        {u"库存数量"_s, 2.0, [](const BillLine& l) { return QVariant(l.memberPrice); }},
    };
}

// The record's data fields, but one, on a new dataset: a window that declared its lines its own way.
void declareAllBut(ClientDataSet& lines, const QString& missing) {
    // A scratch dataset used only to list the declared fields. Only Data-kind fields are copied,
    // each with its name, type and size, so calculated fields never reach lines.
    ClientDataSet record;
    DeclareLineRecord(record);
    for (const Platform::Field* field : record.Fields())
        if (field->Kind() == FieldKind::Data && field->FieldName() != missing)
            lines.AddField(field->FieldName(), field->DataType(), field->Size());
}

// Lists each visible field as "name:label" in field order. An empty display label leaves the name
// followed by a bare colon, as in "名称:".
QStringList shownColumns(const ClientDataSet& lines) {
    QStringList shown;
    for (const Platform::Field* field : lines.Fields())
        if (field->Visible)
            shown << field->FieldName() + u":"_s + field->DisplayLabel;
    return shown;
}

} // namespace

class TestLineRecord : public QObject {
    Q_OBJECT
private slots:
    // Writes every listed field on one posted row, reads it back, and compares each value.
    // QVERIFY2 names the field that differs.
    void everyFieldIsRead() {
        ClientDataSet lines;
        DeclareLineRecord(lines);
        lines.CreateDataSet();
        lines.Append();
        for (const ReadField& field : readFields())
            lines.FieldByName(field.name)->SetValue(field.value);
        lines.Post();
        const QList<BillLine> read = ReadBillLines(lines);
        QCOMPARE(read.size(), 1);
        for (const ReadField& field : readFields())
            QVERIFY2(field.read(read.first()) == field.value, qPrintable(field.name));
    }

    // Each field gets two rows, one with a posted line and one with an empty dataset. This shows
    // the missing column is refused even when there is no row to read.
    void aMissingFieldIsAnError_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("withRows");
        for (const ReadField& field : readFields()) {
            QTest::addRow("%s, one line", qPrintable(field.name)) << field.name << true;
            QTest::addRow("%s, no lines", qPrintable(field.name)) << field.name << false;
        }
    }
    void aMissingFieldIsAnError() {
        QFETCH(QString, missing);
        QFETCH(bool, withRows);
        ClientDataSet lines;
        declareAllBut(lines, missing);
        lines.CreateDataSet();
        if (withRows) {
            lines.Append();
            // Writes some value without touching the absent field: 名称 normally, or 编号 when 名称 is
            // the missing one.
            lines.FieldByName(u"名称"_s == missing ? u"编号"_s : u"名称"_s)->SetValue(u"可乐"_s);
            lines.Post();
        }
        // A missing column must raise Platform::DataError rather than being read as blank.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, ReadBillLines(lines));
    }

    void aViewShowsItsColumnsAndKeepsItsOwnFields() {
        LineRecordView view;
        // As the checks below show, the third entry becomes the display label (领取数量 shown as 销售数量)
        // and the fourth the display format (单价 as 0.000).
        view.columns = {{u"名称", 20}, {u"领取数量", 7, u"销售数量"}, {u"单价", 8, nullptr, u"0.000"}};
        // The view's own 金额 replaces the record's field in the record's place, as a calculated
        // Float labelled 小计. 改价 is not in the record, so it is appended last.
        view.own = {{u"金额", FieldType::Float, 0, 9, u"小计", u"0.00", FieldKind::Calculated},
                    {u"改价", FieldType::Bool, 0, 0, nullptr, nullptr, FieldKind::InternalCalc}};
        ClientDataSet lines;
        DeclareLineRecord(lines, view);
        // The grid's columns in the record's order; the own 金额 in the record's place.
        QCOMPARE(shownColumns(lines),
                 QStringList({u"名称:"_s, u"领取数量:销售数量"_s, u"单价:"_s, u"金额:小计"_s}));
        QCOMPARE(lines.FieldByName(u"单价"_s)->DisplayFormat, u"0.000"_s);
        QCOMPARE(lines.FieldByName(u"金额"_s)->DataType(), FieldType::Float);
        QCOMPARE(lines.FieldByName(u"金额"_s)->Kind(), FieldKind::Calculated);
        QCOMPARE(lines.Fields().last()->FieldName(), u"改价"_s);
        // A hidden field keeps the record's title.
        QCOMPARE(lines.FieldByName(u"优惠金额"_s)->DisplayLabel, u"进价"_s);

        // The save reads the calculated amount the window computes.
        lines.OnCalcFields = [](ClientDataSet& data) {
            data.FieldByName(u"金额"_s)->SetAsFloat(data.FieldByName(u"领取数量"_s)->AsFloat() *
                                                    data.FieldByName(u"单价"_s)->AsFloat());
        };
        lines.CreateDataSet();
        lines.Append();
        lines.FieldByName(u"名称"_s)->SetValue(u"可乐"_s);
        lines.FieldByName(u"领取数量"_s)->SetValue(3);
        lines.FieldByName(u"单价"_s)->SetValue(1.25);
        lines.Post();
        QCOMPARE(ReadBillLines(lines).first().amount, 3.75);
    }

    // Without a view, the record shows its own columns in its own order, with 追踪 labelled 价格追踪. 金额
    // stays a stored Money field.
    void theBillWindowShowsTheRecordAsItIs() {
        ClientDataSet lines;
        DeclareLineRecord(lines);
        QCOMPARE(shownColumns(lines),
                 QStringList({u"行号:"_s, u"编号:"_s, u"名称:"_s, u"规格:"_s, u"单位:"_s, u"领取数量:"_s,
                              u"单价:"_s, u"金额:"_s, u"追踪:价格追踪"_s, u"赠品:"_s, u"备注:"_s}));
        QCOMPARE(lines.FieldByName(u"金额"_s)->DataType(), FieldType::Money);
        QCOMPARE(lines.FieldByName(u"金额"_s)->Kind(), FieldKind::Data);
    }
};

KV_TEST_CORE(TestLineRecord)
#include "tst_linerecord.moc"
