/*
 * Opens a fixed query on the given dataset and collects one column of every row as text, in row
 * order, for the operator and warehouse lists.
 */
#include "till/core/tilllookups.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"

namespace Tolvin {

using Platform::ClientDataSet;

namespace {

QStringList columnOf(ClientDataSet& data, const QString& sql, const QString& column) {
    Platform::OpenQuery(data, {sql, {}});
    QStringList values;
    // Walks from the first row and leaves the dataset at its end; an empty result gives an empty
    // list.
    for (data.First(); !data.Eof(); data.Next())
        values.append(data.FieldByName(column)->AsString());
    return values;
}

} // namespace

QStringList FrontDeskOperatorNames(ClientDataSet& operators) {
    return columnOf(operators, QStringLiteral("Select * from chaozhuoyuan where 属性 = '前台操作员'"),
                    QStringLiteral("姓名"));
}

QStringList WarehouseNames(ClientDataSet& warehouses) {
    return columnOf(warehouses, QStringLiteral("Select * from chancu"), QStringLiteral("仓库名称"));
}

} // namespace Tolvin
