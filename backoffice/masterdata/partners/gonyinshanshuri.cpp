/*
 * Configures the supplier input box TForm4 from the partner inputs under the supplier code, name
 * and phone fields. The name is checked for duplicates through the gyedit procedure, and both code
 * and name are required. The pinyin code is filled from the name into 拼音码, and the box closes
 * after an edit is saved.
 */
#include "backoffice/masterdata/partners/gonyinshanshuri.h"

#include "backoffice/masterdata/partners/partnerinputs.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

RecordBoxConfig SupplierBoxConfig() {
    RecordBoxConfig config;
    config.caption = u"供应商资料输入框"_s;
    config.inputs = PartnerInputs(u"供应商编号"_s, u"供应商名称"_s, u"电话号码"_s);
    config.duplicates = {{u"供应商名称"_s, std::make_shared<ProcedureDuplicateCheck>(u"gyedit"_s),
                          u"供应商名称已存在，请重输!"_s}};
    config.required = {{u"供应商编号"_s, u"供应商编号不能为空!"_s},
                       {u"供应商名称"_s, u"供应商名称不能为空!"_s}};
    config.pinyinFrom = u"供应商名称"_s;
    config.pinyinTo = u"拼音码"_s;
    config.afterEditSave = AfterEditSave::Close;
    return config;
}

TForm4::TForm4(const BoxTarget& target) : RecordInputBox(target) {
    setObjectName(u"Form4"_s);
    Setup(SupplierBoxConfig());
}

} // namespace Kavrel
