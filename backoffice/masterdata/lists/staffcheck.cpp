/*
 * Checks a staff entry in a fixed order and returns the first failure as a message plus the field
 * to focus. An empty StaffCheck means the entry passed.
 */
#include "backoffice/masterdata/lists/staffcheck.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

namespace {

// Reuses the given dataset: it is closed, given a query with the name bound as its one input
// parameter, and reopened, so whatever rows it held before are gone.
bool NameTaken(Platform::ClientDataSet& copy, const QString& name, bool editing, const QString& currentName) {
    copy.Close();
    copy.CommandText = QStringLiteral("select * from yuangon where 姓名 = ?");
    copy.Params() = {
        Platform::Param{QString(), Platform::FieldType::Text, name, Platform::ParamDirection::Input}};
    copy.Open();
    if (copy.IsEmpty())
        return false;
    // When adding, any staff member with that name is a clash. When editing, only the first row
    // found is compared, trimmed and case-insensitively, with the edited row's name, so keeping
    // one's own name passes.
    if (!editing)
        return true;
    const QString found = copy.FieldByName(QStringLiteral("姓名"))->AsString().trimmed();
    return found.compare(currentName.trimmed(), Qt::CaseInsensitive) != 0;
}

} // namespace

StaffCheck CheckStaffEntry(Platform::ClientDataSet& copy, const QString& code, const QString& name,
                           bool editing, const QString& currentName) {
    const QString nameField = QStringLiteral("姓名");
    // The name query runs before the empty checks, so even an empty name is first asked of the
    // server.
    if (NameTaken(copy, name.trimmed(), editing, currentName))
        return {QStringLiteral("职员名称已存在，请重输!"), nameField};
    if (code.trimmed().isEmpty())
        return {QStringLiteral("内部人员编号不能为空!"), QStringLiteral("编号")};
    if (name.trimmed().isEmpty())
        return {QStringLiteral("内部人员姓名不能为空!"), nameField};
    return {};
}

} // namespace Kavrel
