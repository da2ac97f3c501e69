#include "rules/bills/stocktakebooks.h"

#include "platform/dataset/blanks.h"

namespace Rules {

namespace {

double unitsPerLine(const BillLine& line) {
    return line.factor > 0 ? line.factor : 1.0;
}

} // namespace

// The server holds the goods row before it reads the stock, as every posting of the goods holds it first.
// Without a warehouse the bill moves the goods' own stock.
QVariant StockTakeBooks::read(PostingSql& sql, const BillHeader& header, const QList<BillLine>& billLines,
                              const QList<int>& lines) {
    using Platform::FieldType;
    using Platform::Param;
    const BillLine& first = billLines.at(lines.constFirst());
    const LaterRow row = sql.readCall(
        Providers::kStock, QStringLiteral("Fact_ku"),
        {Param{QStringLiteral("@RETURN_VALUE"), FieldType::Int, 0, Platform::ParamDirection::ReturnValue},
         Param{QStringLiteral("@minchen"), FieldType::Text, Platform::TrimBlanks(first.name)},
         Param{QStringLiteral("@xiaojie1"), FieldType::Float, unitsPerLine(first)},
         Param{QStringLiteral("@chanku"), FieldType::Text, Platform::TrimBlanks(header.warehouse)},
         Param{QStringLiteral("@dianliexin"), FieldType::Text, QStringLiteral("zhangmian")}});
    m_reads.append({row, lines});
    return row.value(1);
}

void StockTakeBooks::store(const Platform::AppServer& server, QList<BillLine>& billLines) const {
    for (const Read& read : m_reads) {
        const double stock = read.row.row(server).value(0).toDouble();
        for (const int i : read.lines)
            billLines[i].bookQuantity = stock / unitsPerLine(billLines.at(i));
    }
}

} // namespace Rules
