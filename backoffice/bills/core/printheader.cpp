/*
 * Prepares what a bill's print needs besides its lines: the template path and the one-row header
 * record. FillPrintHeader reopens the header dataset and either edits its first row or appends
 * one. It writes each field through setText, which cuts the text to the field's width via
 * CutToWidth, or through setAmount, which stores the value as given, and then posts.
 */
#include "backoffice/bills/core/printheader.h"

#include "backoffice/bills/core/amountinwords.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/remote/fieldvalues.h"

#include <QDir>

namespace Kavrel {

namespace {

void setText(Platform::ClientDataSet& header, const QString& field, const QString& text) {
    Platform::Field* target = header.FieldByName(field);
    target->SetAsString(CutToWidth(text, target->Size()));
}

void setAmount(Platform::ClientDataSet& header, const QString& field, const QVariant& amount) {
    header.FieldByName(field)->SetValue(amount);
}

} // namespace

QString ReportTemplatePath(const QString& directory, const QString& templateFile) {
    return templateFile.isEmpty() ? directory
                                  : QDir(directory).filePath(QStringLiteral("report/") + templateFile);
}

// Text that fits is returned whole. Otherwise characters are counted one by one until the next
// would pass the limit: "ab中文" at 5 bytes keeps a and b (2 bytes) and 中 (4), then stops before 文
// (6), giving "ab中".
QString CutToWidth(const QString& text, int bytes) {
    if (bytes <= 0 || Platform::gbkLength(text) <= bytes)
        return text;
    int used = 0;
    qsizetype end = 0;
    for (; end < text.size(); ++end) {
        const int width = Platform::gbkLength(QString(text[end]));
        if (used + width > bytes)
            break;
        used += width;
    }
    return text.left(end);
}

void FillPrintHeader(Platform::ClientDataSet& header, const Rules::BillHeader& bill,
                     const PrintPartnerRow& partner) {
    header.Close();
    header.Open();
    for (Platform::Field* field : header.Fields())
        if (field->DataType() == Platform::FieldType::Money ||
            field->DataType() == Platform::FieldType::Float)
            field->DisplayFormat = QStringLiteral("0.00");
    // Only the first row is written; an empty table gets a new one.
    if (header.IsEmpty()) {
        header.Append();
    } else {
        header.First();
        header.Edit();
    }
    setText(header, QStringLiteral("客户"), bill.partner);
    setText(header, QStringLiteral("单据号"), bill.billNumber);
    // A partner number of 0 or less prints blank.
    setText(header, QStringLiteral("客户单号"),
            bill.partnerNumber > 0 ? QString::number(bill.partnerNumber) : QString());
    setText(header, QStringLiteral("日期"), Platform::dateText(bill.billDate.date()));
    setText(header, QStringLiteral("卡号"), bill.cardNumber);
    setText(header, QStringLiteral("仓库"), bill.warehouse);
    setText(header, QStringLiteral("人民币大写"), AmountInWords(bill.total));
    setAmount(header, QStringLiteral("合计数量"), bill.totalQuantity);
    setAmount(header, QStringLiteral("合计金额"), bill.total);
    setAmount(header, QStringLiteral("本次收款"), bill.received);
    // An invalid partner balance falls back to the bill's own balance box.
    setAmount(header, QStringLiteral("累计结欠"), partner.balance.isValid() ? partner.balance : bill.balance);
    setText(header, QStringLiteral("业务员"), bill.salesman);
    setText(header, QStringLiteral("送货人"), bill.deliverer);
    setText(header, QStringLiteral("操作员"), bill.operatorName);
    setAmount(header, QStringLiteral("优惠金额"), bill.discountAmount);
    // The partner and the amount taken go to both the customer and the supplier fields, so either
    // template finds them.
    setText(header, QStringLiteral("供应商名称"), bill.partner);
    setAmount(header, QStringLiteral("本次付款"), bill.received);
    setText(header, QStringLiteral("调拔仓库"), bill.targetWarehouse);
    const bool customer = bill.partnerKind == QStringLiteral("客户");
    if (customer || bill.partnerKind == QStringLiteral("供应商")) {
        setAmount(header, QStringLiteral("上结欠"), partner.previousBalance);
        // The phone goes to the customer or the supplier field, by the partner kind.
        setText(header, customer ? QStringLiteral("客户电话") : QStringLiteral("供应商电话"), partner.phone);
    }
    header.Post();
}

} // namespace Kavrel
