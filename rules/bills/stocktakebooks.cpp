#include "rules/bills/stocktakebooks.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/boundquery.h"

namespace Rules {

namespace {

double unitsPerLine(const BillLine& line) {
    return line.factor > 0 ? line.factor : 1.0;
}

// The stock in base units and in the first line's unit; 0 where the goods has no stock row yet (the
// posting makes it). Without a warehouse the bill moves the goods' own stock.
std::pair<QString, Platform::BoundQuery> bookQuery(const QString& warehouse, const QString& name,
                                                   double factor) {
    static const QString form = QStringLiteral(
        "select book, book / ? from (select coalesce((select %1 limit 1), 0) as book) as counted");
    if (warehouse.isEmpty())
        return {Providers::kGoods,
                {form.arg(QStringLiteral(
                     "kushulian from kuchun where 名称 = ? and fujia is null and 子路径 is null")),
                 {factor, name}}};
    return {Providers::kWarehouseStock,
            {form.arg(QStringLiteral("库存数量 from fact_kuchun where 名称 = ? and 仓库 = ?")),
             {factor, name, warehouse}}};
}

} // namespace

QVariant StockTakeBooks::read(PostingSql& sql, const BillHeader& header, const QList<BillLine>& billLines,
                              const QList<int>& lines) {
    const BillLine& first = billLines.at(lines.constFirst());
    const QString name = Platform::TrimBlanks(first.name);
    // Writing the stock to itself takes the goods row's lock, as every posting of the goods does first
    // (where one transaction writes at a time, the save holds everything already).
    if (!sql.server().writersTakeTurns())
        sql.send(Providers::kGoods,
                 QStringLiteral("update kuchun set kushulian = kushulian where 名称 = ? and fujia is null "
                                "and 子路径 is null"),
                 {name});
    const auto [provider, query] =
        bookQuery(Platform::TrimBlanks(header.warehouse), name, unitsPerLine(first));
    const LaterRow row = sql.readLater(provider, query);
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
