/*
 * Reads the cashier's till rights and password check from his operator row. The row is queried
 * afresh by name on each call, into the dataset the caller passes. A name with no row has no right
 * and matches no password.
 */
#include "till/core/tillrights.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "rules/operators/operatorpassword.h"

namespace Tolvin {

namespace {

// Reopens the caller's dataset on the operator rows whose 姓名 is the name. It returns true when one
// was found.
bool openCashierRow(Platform::ClientDataSet& operatorRow, const QString& operatorName) {
    Platform::OpenQuery(operatorRow,
                        {QStringLiteral("select * from chaozhuoyuan where 姓名 = ?"), {operatorName}});
    return !operatorRow.IsEmpty();
}

bool tillRight(Platform::ClientDataSet& operatorRow, const QString& operatorName, const QString& column) {
    // The column is read only after a row was found, through the short-circuit, so an unknown
    // cashier simply has no right.
    return openCashierRow(operatorRow, operatorName) && operatorRow.FieldByName(column)->AsBoolean();
}

} // namespace

bool MayChangePrices(Platform::ClientDataSet& operatorRow, const QString& operatorName) {
    return tillRight(operatorRow, operatorName, QStringLiteral("A1"));
}

bool MaySellOnCredit(Platform::ClientDataSet& operatorRow, const QString& operatorName) {
    return tillRight(operatorRow, operatorName, QStringLiteral("A3"));
}

bool CashierPasswordMatches(Platform::ClientDataSet& operatorRow, const QString& operatorName,
                            const QString& typed) {
    return openCashierRow(operatorRow, operatorName) &&
           Rules::OperatorPasswordMatches(typed, operatorRow.FieldByName(QStringLiteral("Pass"))->AsString());
}

} // namespace Tolvin
