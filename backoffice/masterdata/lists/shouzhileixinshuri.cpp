#include "backoffice/masterdata/lists/shouzhileixinshuri.h"

#include "backoffice/masterdata/core/duplicatecheck.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

TForm31::TForm31(const BoxTarget& target) : RecordInputBox(target) {
    setObjectName(u"Form31"_s);
    const QString code = u"项目编号"_s, name = u"项目名称"_s;
    RecordBoxConfig config;
    config.caption = u"收支类型输入框"_s;
    config.inputs = {{code, code}, {name, name}, {u"备注"_s, u"备注"_s}};
    config.duplicates = {{code, std::make_shared<ListDuplicateCheck>(code), u"项目编号已存在，请重输!"_s},
                         {name, std::make_shared<ListDuplicateCheck>(name), u"项目名称已存在，请重输!"_s}};
    config.required = {{code, u"项目编号不能为空!"_s}, {name, u"项目名称不能为空!"_s}};
    config.shopNameField.clear();
    config.sendAtOnce = true;
    Setup(config);
}

} // namespace Kavrel
