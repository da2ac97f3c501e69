/*
 * Maps recall mode texts to the enum and back, and builds the query that finds a stored bill's
 * rows by the counter part of its number. It also turns the current row of the result into header
 * box values, other box values and an ordered list of line field values. The field helpers look up
 * columns by name and give an empty, zero or absent value when a column is missing. This lets rows
 * from either the history table or the order table be read by the same code.
 */
#include "backoffice/bills/core/billrecall.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

// The bill date in front of the key.
constexpr int kDateDigits = 8;

// A missing column yields an invalid QVariant, so the copied line field is written as null.
QVariant valueOf(const Platform::ClientDataSet& rows, const QString& column) {
    const Platform::Field* field = rows.FindField(column);
    return field ? field->Value() : QVariant();
}

QString textOf(const Platform::ClientDataSet& rows, const QString& column) {
    const Platform::Field* field = rows.FindField(column);
    return field ? field->AsString() : QString();
}

double numberOf(const Platform::ClientDataSet& rows, const QString& column) {
    const Platform::Field* field = rows.FindField(column);
    return field ? field->AsFloat() : 0;
}

std::optional<QDateTime> dateTimeOf(const Platform::ClientDataSet& rows, const QString& column) {
    const Platform::Field* field = rows.FindField(column);
    const QDateTime value = field ? field->AsDateTime() : QDateTime();
    // An invalid date, from a missing column or a null value, becomes none.
    return value.isValid() ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<RecallMode> recallModeFor(const QString& text) {
    // Compares the exact text, so a string differing in case or spacing gives none.
    for (RecallMode mode :
         {RecallMode::View, RecallMode::Original, RecallMode::NewFromBill, RecallMode::Order})
        if (recallModeText(mode) == text)
            return mode;
    return std::nullopt;
}

QString recallModeText(RecallMode mode) {
    switch (mode) {
    case RecallMode::View:
        return u"引入查看单据"_s;
    case RecallMode::Original:
        return u"原始凭证"_s;
    case RecallMode::NewFromBill:
        return u"新单引入单据"_s;
    case RecallMode::Order:
        return u"订单查询"_s;
    }
    return {};
}

bool recallViewOnly(RecallMode mode) {
    return mode == RecallMode::View || mode == RecallMode::Original;
}

bool recallFillsHeader(RecallMode mode) {
    return mode != RecallMode::NewFromBill;
}

std::optional<Platform::BoundQuery> recallQuery(RecallMode mode, const QString& billNumber) {
    // Trims, then drops the first eight characters: eight date characters followed by 0000123 give
    // the key 0000123, which is 7 characters long.
    const QString key = billNumber.trimmed().mid(kDateDigits);
    if (key.size() != 7 && key.size() != 8)
        return std::nullopt;
    // The end of the stored number, as long as the key.
    const QString condition = u"substr(单据号, length(单据号) - %1) = ?"_s.arg(key.size() - 1);
    if (mode == RecallMode::Order)
        return Platform::BoundQuery{u"select * from shanding where "_s + condition + u" order by 行号"_s,
                                    {key}};
    return Platform::BoundQuery{u"select * from shanchaxin where "_s + condition, {key}};
}

RecalledHeader recalledHeader(const Platform::ClientDataSet& rows) {
    RecalledHeader h;
    h.billNumber = textOf(rows, u"单据号"_s);
    h.partnerNumber = textOf(rows, u"单号"_s);
    h.date = dateTimeOf(rows, u"日期"_s);
    h.collectionDate = dateTimeOf(rows, u"收款日期"_s);
    h.salesman = textOf(rows, u"业务员"_s);
    h.deliverer = textOf(rows, u"songhuoren"_s);
    h.partnerKind = textOf(rows, u"客户类型"_s);
    h.partner = textOf(rows, u"往来单位"_s);
    h.received = textOf(rows, u"F3"_s);
    // Always written with two decimals; a missing column reads 0 and shows 0.00.
    h.balance = QString::number(numberOf(rows, u"F4"_s), 'f', 2);
    h.cardNumber = textOf(rows, u"卡号"_s);
    h.carPlate = textOf(rows, u"chehaoma"_s);
    h.operatorName = textOf(rows, u"操作员"_s);
    h.carNumber = textOf(rows, u"车号"_s);
    return h;
}

RecalledBoxes recalledBoxes(const Platform::ClientDataSet& rows) {
    RecalledBoxes boxes;
    // Compared as a number, so a stored text such as 0.00 also leaves the box as it is.
    if (numberOf(rows, u"优惠金额"_s) != 0)
        boxes.discountAmount = textOf(rows, u"优惠金额"_s);
    boxes.warehouse = textOf(rows, u"仓库"_s);
    boxes.targetWarehouse = textOf(rows, u"仓库1"_s);
    return boxes;
}

QList<std::pair<QString, QVariant>> recalledLine(const Platform::ClientDataSet& rows) {
    QList<std::pair<QString, QVariant>> line;
    const auto copy = [&](const QString& column, const QString& field) {
        line.append({field, valueOf(rows, column)});
    };
    copy(u"编号"_s, u"编号"_s);
    copy(u"单位"_s, u"单位"_s);
    copy(u"名称"_s, u"名称"_s);
    copy(u"类别"_s, u"类别"_s);
    // The history keeps the quantity exactly as it was entered.
    copy(u"数量"_s, u"领取数量"_s);
    copy(u"备注"_s, u"备注"_s);
    copy(u"路径"_s, u"路径"_s);
    copy(u"品牌名"_s, u"品牌名"_s);
    copy(u"单价"_s, u"单价"_s);
    const double discount = numberOf(rows, u"折扣"_s);
    line.append({u"折扣"_s, discount != 0 ? QVariant(discount) : QVariant()});
    // A missing column reads as false.
    line.append({u"赠品"_s, rows.FindField(u"赠品"_s) && rows.FindField(u"赠品"_s)->AsBoolean()});
    copy(u"fujiashulian"_s, u"附加数量"_s);
    // These columns have the same name in the stored row and in the line.
    for (const QString& same : {u"进货均价"_s, u"条码"_s, u"规格"_s, u"提成比率"_s})
        copy(same, same);
    return line;
}

} // namespace Kavrel
