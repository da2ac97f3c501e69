/*
 * Lists the names the back-office login offers by requerying the given dataset, which is closed,
 * given new command text and left open at its end.
 */
#include "backoffice/shell/operatorlogin.h"

#include "platform/dataset/clientdataset.h"
#include "rules/operators/operatorkinds.h"

namespace Kavrel {

QStringList BackOfficeOperatorNames(Platform::ClientDataSet& operators) {
    operators.Close();
    operators.CommandText = QStringLiteral("select 姓名 from chaozhuoyuan where 属性 <> ?");
    // The one parameter binds Rules::kTillOperator, so the server leaves till operators out.
    operators.Params() = {Platform::Param{QString(), Platform::FieldType::Text, Rules::kTillOperator}};
    operators.Open();
    QStringList names;
    for (operators.First(); !operators.Eof(); operators.Next())
        names.append(operators.FieldByName(QStringLiteral("姓名"))->AsString());
    return names;
}

} // namespace Kavrel
