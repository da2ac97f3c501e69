#pragma once
// What a bill's print hands its template besides the lines: the path of the template file
// (ReportTemplatePath) and the one-row print header record (PrintHeaderRecord), the row of `baobiaotemp`
// that is filled on the client for every print and never sent back.

#include "rules/bills/billdocument.h"

#include <QString>
#include <QVariant>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// directory + "/report/" + the template file of the bill type; without a file (a window of no bill type)
// the directory alone, which loads as an empty report.
QString ReportTemplatePath(const QString& directory, const QString& templateFile);

// What the header takes from the partner (customers and suppliers only): his row as it stands, or, for a
// stored bill, the balances its ledger row recorded.
struct PrintPartnerRow {
    QVariant previousBalance; // 上结欠: F4
    QString phone;            // 客户电话 of a customer, 供应商电话 of a supplier
    QVariant balance{};       // 累计结欠 after the bill; none: the bill's balance box
};

// Refetches the header dataset (its provider's "select * from baobiaotemp"), puts its first row into
// editing (a new local row when the table holds none), writes the bill's header and its total in words
// (人民币大写) and posts locally. A text longer than its field is cut to the field's width in GBK bytes.
// 提货人, and for a bill of neither a customer nor a supplier 上结欠 and the phones, keep what the stored
// row holds. Amounts display "0.00".
void FillPrintHeader(Platform::ClientDataSet& header, const Rules::BillHeader& bill,
                     const PrintPartnerRow& partner);

// The text cut to at most `bytes` GBK bytes, never inside a character; 0 bytes: no limit.
QString CutToWidth(const QString& text, int bytes);

} // namespace Kavrel
