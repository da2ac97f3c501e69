/*
 * Reads and writes the figures of one stock row of fact_kuchun through the caller's dataset.
 * OnStockRow adds the row condition and its bound values to both the select and the update.
 * ReadLimit turns typed text into a number or nothing. ReadStockFigures opens the query, copies
 * the fields as text and closes it before deriving the amount. WriteStockLimits checks both limits
 * before running one bound update.
 */
#include "rules/stock/stocklimits.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "platform/dataset/numbertext.h"

namespace Rules {

namespace {

// The statement's row condition and its values: 仓库 is null for all warehouses together.
Platform::BoundQuery OnStockRow(Platform::BoundQuery query, const QString& name, const QString& warehouse) {
    query.values << name;
    // The all-warehouses row is matched with "is null", because "= ?" never holds against a null,
    // so only the name is bound in that case.
    if (warehouse == kAllWarehouses) {
        query.sql += QStringLiteral(" where 名称 = ? and 仓库 is null");
        return query;
    }
    query.values << warehouse;
    query.sql += QStringLiteral(" where 名称 = ? and 仓库 = ?");
    return query;
}

QString Text(Platform::ClientDataSet& rows, const QString& field) {
    // An empty result gives empty texts instead of reading a field from no row.
    return rows.IsEmpty() ? QString() : rows.FieldByName(field)->AsString();
}

} // namespace

std::optional<double> ReadLimit(const QString& typed) {
    const Platform::NumberText number = Platform::ReadNumberText(typed);
    return number.isNumber() ? std::optional(number.value) : std::nullopt;
}

StockFigures ReadStockFigures(Platform::ClientDataSet& command, const QString& name,
                              const QString& warehouse) {
    Platform::OpenQuery(command,
                        OnStockRow({QStringLiteral("Select * from fact_kuchun"), {}}, name, warehouse));
    StockFigures figures{Text(command, QStringLiteral("库存数量")),
                         Text(command, QStringLiteral("进货均价")),
                         {},
                         Text(command, QStringLiteral("库存上限")),
                         Text(command, QStringLiteral("库存下限"))};
    // The texts are already copied out, so the dataset can be closed before the amount is derived.
    command.Close();
    const std::optional<double> quantity = ReadLimit(figures.quantity);
    const std::optional<double> price = ReadLimit(figures.averagePrice);
    // For example, quantity 12 and price 3.5 give amount "42.00"; an empty or non-numeric field
    // leaves the amount empty.
    if (quantity && price)
        figures.amount = Platform::formatFloat(QStringLiteral("0.00"), *quantity * *price);
    return figures;
}

QString WriteStockLimits(Platform::ClientDataSet& command, const QString& upper, const QString& lower,
                         const QString& name, const QString& warehouse) {
    const std::optional<double> upperValue = ReadLimit(upper);
    if (!upperValue)
        return QStringLiteral("库存上限必须是数字!");
    const std::optional<double> lowerValue = ReadLimit(lower);
    if (!lowerValue)
        return QStringLiteral("库存下限必须是数字!");
    Platform::ExecuteQuery(command,
                           OnStockRow({QStringLiteral("Update fact_kuchun set 库存上限 = ?, 库存下限 = ?"),
                                       {*upperValue, *lowerValue}},
                                      name, warehouse));
    return {};
}

} // namespace Rules
