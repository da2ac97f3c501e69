#include "rules/operators/logincheck.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "rules/operators/operatorkinds.h"
#include "rules/operators/operatorpassword.h"

namespace Rules {

LoginResult CheckLogin(Platform::ClientDataSet& operators, LoginClient client, const QString& typedName,
                       const QString& typedPassword) {
    operators.Close();
    operators.CommandText = QStringLiteral("select * From chaozhuoyuan where 姓名 = ?");
    // Names are stored without blanks at their ends; one typed with them is the same operator.
    operators.Params() = {
        Platform::Param{QString(), Platform::FieldType::Text, Platform::TrimBlanks(typedName)}};
    operators.Open();
    if (operators.IsEmpty())
        return {LoginOutcome::UnknownName, QString()};
    const QString typed = Platform::TrimBlanks(typedPassword);
    bool needsRehash = false;
    if (!OperatorPasswordMatches(typed, operators.FieldByName(QStringLiteral("Pass"))->AsString(),
                                 &needsRehash))
        return {LoginOutcome::WrongPassword, QString()};
    // The till lets every operator in; the back office keeps out the cashiers, whom its list leaves out too.
    if (client == LoginClient::BackOffice &&
        operators.FieldByName(QStringLiteral("属性"))->AsString() == kTillOperator)
        return {LoginOutcome::TillOnly, QString()};
    const QString storedName = operators.FieldByName(QStringLiteral("姓名"))->AsString();
    // A refused upgrade is tried again at the next login; it never keeps the operator out.
    if (needsRehash)
        StoreOperatorPassword(operators, typed);
    return {LoginOutcome::LoggedIn, storedName, typed.isEmpty()};
}

} // namespace Rules
