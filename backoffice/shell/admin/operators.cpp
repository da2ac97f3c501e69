#include "backoffice/shell/admin/operators.h"

#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/menurights.h"
#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/remote/clienttransaction.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::DataError;
using Platform::FieldType;

namespace {

void openRightsOf(ClientDataSet& rights, const QString& name) {
    rights.Close();
    rights.CommandText = u"Select * from qian where Xinming = ?"_s;
    rights.Params() = {Platform::Param{QString(), FieldType::Text, name}};
    rights.Open();
}

// Refused rows stay in the change log; the caller hears of them instead of a silent loss.
void applyOrThrow(ClientDataSet& data) {
    if (data.ApplyUpdates(-1) > 0)
        throw DataError(Platform::RefusalForUser(data.UpdateErrors().first().message));
}

} // namespace

void OpenOperators(ClientDataSet& operators) {
    operators.Close();
    operators.CommandText = u"Select * from chaozhuoyuan"_s;
    operators.Params().clear();
    operators.Open();
}

void LoadOperatorRights(ClientDataSet& rights, const QString& name, const QString& code,
                        const QString& kind) {
    openRightsOf(rights, name);
    // A new operator has no rows; one stored before the last governed items were added lacks theirs.
    const QStringList missing = GovernedComponents().mid(rights.RecordCount());
    if (missing.isEmpty())
        return;
    for (const QString& component : missing) {
        rights.Append();
        rights.FieldByName(u"Xinming"_s)->SetAsString(name);
        rights.FieldByName(u"Pianhao"_s)->SetAsString(code);
        rights.FieldByName(u"Qianxian"_s)->SetAsString(FindMenuItem(component)->caption);
        rights.FieldByName(u"Yinxi"_s)->SetAsBoolean(false);
        rights.Post();
    }
    // An editor that may only look shows the rows as the menu reads them, denied, and stores none; a till
    // operator's are shown so, since the back office does not let him in.
    if (Platform::IsViewOnly(&rights) || kind == kTillOperator) {
        rights.MergeChangeLog();
        rights.First();
        return;
    }
    applyOrThrow(rights);
    openRightsOf(rights, name);
}

bool ToggleRight(ClientDataSet& rights, const QString& columnTitle) {
    if (rights.IsEmpty() || (columnTitle != u"修改"_s && columnTitle != u"查看"_s))
        return false;
    Platform::Field* edit = rights.FieldByName(u"edit"_s);
    Platform::Field* view = rights.FieldByName(u"chakan"_s);
    rights.Edit();
    if (columnTitle == u"查看"_s) {
        view->SetAsBoolean(!view->AsBoolean());
    } else if (edit->AsBoolean()) {
        edit->SetAsBoolean(false);
    } else {
        edit->SetAsBoolean(true);
        view->SetAsBoolean(true);
    }
    rights.Post();
    try {
        applyOrThrow(rights);
    } catch (const DataError&) {
        rights.CancelUpdates(); // the grid shows the rights as they are stored
        throw;
    }
    return true;
}

QString AddOperator(ClientDataSet& operators, const QString& staffName, const QString& staffCode,
                    const QString& kind) {
    // Kept without blanks around them, as every name and code is now; an older version may have stored
    // the staff member's with them.
    const QString name = Platform::TrimBlanks(staffName);
    const QString code = Platform::TrimBlanks(staffCode);
    ClientDataSet existing;
    existing.SetRemoteServer(operators.RemoteServer());
    existing.ProviderName = operators.ProviderName;
    existing.CommandText = u"Select 姓名 from chaozhuoyuan where 姓名 = ?"_s;
    existing.Params() = {Platform::Param{QString(), FieldType::Text, name}};
    existing.Open();
    if (!existing.IsEmpty())
        return u"%1 已是操作员，不能重复添加!"_s.arg(name);
    operators.Append();
    operators.FieldByName(u"姓名"_s)->SetAsString(name);
    operators.FieldByName(u"编号"_s)->SetAsString(code);
    operators.FieldByName(u"属性"_s)->SetAsString(kind);
    operators.Post();
    try {
        applyOrThrow(operators);
    } catch (const DataError&) {
        operators.CancelUpdates(); // no operator is shown that is not stored
        throw;
    }
    return QString();
}

bool DeleteOperator(ClientDataSet& operators, ClientDataSet& rights) {
    if (operators.IsEmpty())
        return false;
    const QString name = operators.FieldByName(u"姓名"_s)->AsString();
    if (name == kAdministratorName)
        return false;
    {
        // Both steps are stored, or neither.
        Platform::ClientTransaction transaction(*operators.RemoteServer());
        openRightsOf(rights, name);
        while (!rights.IsEmpty())
            rights.Delete();
        applyOrThrow(rights);
        operators.Delete();
        applyOrThrow(operators);
        transaction.commit();
    }
    OpenOperators(operators);
    return true;
}

} // namespace Kavrel
