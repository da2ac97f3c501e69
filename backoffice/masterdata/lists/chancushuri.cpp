#include "backoffice/masterdata/lists/chancushuri.h"

#include "backoffice/masterdata/core/duplicatecheck.h"

#include <QPushButton>

namespace Kavrel {

using namespace Qt::StringLiterals;

TForm22::TForm22(const BoxTarget& target) : RecordInputBox(target) {
    setObjectName(u"Form22"_s);
    const QString code = u"仓库编号"_s, name = u"仓库名称"_s;
    RecordBoxConfig config;
    config.caption = u"仓库资料输入框"_s;
    config.inputs = {{code, code}, {name, name}, {u"地址"_s, u"地址"_s}, {u"备注"_s, u"备注"_s}};
    config.duplicates = {{code, std::make_shared<ListDuplicateCheck>(code), u"仓库编号已存在，请重输!"_s},
                         {name, std::make_shared<ListDuplicateCheck>(name), u"仓库名称已存在，请重输!"_s}};
    config.required = {{code, u"仓库编号不能为空!"_s}, {name, u"仓库名称不能为空!"_s}};
    config.shopNameField.clear();
    config.sendAtOnce = false;
    Setup(config);
    Button2->setText(u"退出"_s);
}

} // namespace Kavrel
