/*
 * Sets up the warehouse box TForm22 from the shared code and name config over 仓库编号, 仓库名称, 地址 and
 * 备注. With sendAtOnce false, a save is only posted into the list until it is sent, and Button2
 * reads 退出.
 */
#include "backoffice/masterdata/lists/chancushuri.h"

#include "backoffice/masterdata/lists/codenamebox.h"

#include <QPushButton>

namespace Kavrel {

using namespace Qt::StringLiterals;

TForm22::TForm22(const BoxTarget& target) : RecordInputBox(target) {
    setObjectName(u"Form22"_s);
    RecordBoxConfig config =
        CodeNameBoxConfig(u"仓库资料输入框"_s, u"仓库编号"_s, u"仓库名称"_s, {u"地址"_s, u"备注"_s});
    config.sendAtOnce = false;
    Setup(config);
    Button2->setText(u"退出"_s);
}

} // namespace Kavrel
