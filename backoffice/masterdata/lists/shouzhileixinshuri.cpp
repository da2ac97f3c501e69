/*
 * Sets up the income and expense type box TForm31 from the shared code and name config over 项目编号,
 * 项目名称 and 备注. Each save is sent at once rather than only posted into the list.
 */
#include "backoffice/masterdata/lists/shouzhileixinshuri.h"

#include "backoffice/masterdata/lists/codenamebox.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

TForm31::TForm31(const BoxTarget& target) : RecordInputBox(target) {
    setObjectName(u"Form31"_s);
    RecordBoxConfig config =
        CodeNameBoxConfig(u"收支类型输入框"_s, u"项目编号"_s, u"项目名称"_s, {u"备注"_s});
    config.sendAtOnce = true;
    Setup(config);
}

} // namespace Kavrel
