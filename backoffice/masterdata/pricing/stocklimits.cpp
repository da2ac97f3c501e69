/*
 * Reads and writes one stock row's figures and limits in fact_kuchun, found by goods name and
 * warehouse. RowCondition builds the where clause and appends its values to the caller's parameter
 * list, so every parameter bound before it must match a placeholder that comes before the clause.
 * ReadStockFigures copies the row's texts and then derives the amount. WriteStockLimits checks
 * both limits before it touches the dataset, and it returns the refusal text, or an empty string
 * once the update has run.
 */
#include "backoffice/masterdata/pricing/stocklimits.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "platform/dataset/numbertext.h"

namespace Kavrel {

namespace {

// The parameter has no name, so only its place in the list ties it to a `?` placeholder. Values
// are bound as text unless a type is given.
Platform::Param Bound(const QVariant& value, Platform::FieldType type = Platform::FieldType::Text) {
    return {QString(), type, value, Platform::ParamDirection::Input};
}

// The row condition and its values: 仓库 is null for all warehouses together.
QString RowCondition(const QString& name, const QString& warehouse, QList<Platform::Param>& params) {
    params << Bound(name);
    // No warehouse value is bound in this case, so the list grows by one entry here and by two on
    // the other path.
    if (warehouse == kAllWarehouses)
        return QStringLiteral(" where 名称 = ? and 仓库 is null");
    params << Bound(warehouse);
    return QStringLiteral(" where 名称 = ? and 仓库 = ?");
}

QString Text(Platform::ClientDataSet& rows, const QString& field) {
    // A query that finds no row yields an empty text for each field instead of reading a field of
    // a row that does not exist.
    return rows.IsEmpty() ? QString() : rows.FieldByName(field)->AsString();
}

} // namespace

std::optional<double> ReadLimit(const QString& typed) {
    const Platform::NumberText number = Platform::ReadNumberText(typed);
    // Any text that ReadNumberText does not read as a number gives nullopt, and callers treat
    // nullopt as "not a number".
    return number.isNumber() ? std::optional(number.value) : std::nullopt;
}

StockFigures ReadStockFigures(Platform::ClientDataSet& command, const QString& name,
                              const QString& warehouse) {
    QList<Platform::Param> params;
    const QString condition = RowCondition(name, warehouse, params);
    command.Close();
    command.CommandText = QStringLiteral("Select * from fact_kuchun") + condition;
    command.Params() = params;
    command.Open();
    // The third member is the amount. It stays empty unless both figures below parse.
    StockFigures figures{Text(command, QStringLiteral("库存数量")),
                         Text(command, QStringLiteral("进货均价")),
                         {},
                         Text(command, QStringLiteral("库存上限")),
                         Text(command, QStringLiteral("库存下限"))};
    command.Close();
    const std::optional<double> quantity = ReadLimit(figures.quantity);
    const std::optional<double> price = ReadLimit(figures.averagePrice);
    if (quantity && price)
        figures.amount = Platform::formatFloat(QStringLiteral("0.00"), *quantity * *price);
    return figures;
}

QString WriteStockLimits(Platform::ClientDataSet& command, const QString& upper, const QString& lower,
                         const QString& name, const QString& warehouse) {
    const std::optional<double> upperValue = ReadLimit(upper);
    // The upper limit is checked first. When both limits are bad, only its message comes back, and
    // no update is sent.
    if (!upperValue)
        return QStringLiteral("库存上限必须是数字!");
    const std::optional<double> lowerValue = ReadLimit(lower);
    if (!lowerValue)
        return QStringLiteral("库存下限必须是数字!");
    // The two limits fill the two placeholders of the set clause. RowCondition then appends the
    // name and the warehouse for the where clause.
    QList<Platform::Param> params{Bound(*upperValue, Platform::FieldType::Float),
                                  Bound(*lowerValue, Platform::FieldType::Float)};
    const QString condition = RowCondition(name, warehouse, params);
    command.Close();
    command.CommandText = QStringLiteral("Update fact_kuchun set 库存上限 = ?, 库存下限 = ?") + condition;
    command.Params() = params;
    command.Execute();
    return {};
}

} // namespace Kavrel
