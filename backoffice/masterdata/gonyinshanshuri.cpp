/*
 * Configures the generic record box for suppliers: its inputs, a name duplicate check through
 * procedure gyedit, two required inputs, the pinyin code derived from the name, and closing after
 * an edit is saved. TForm4 only applies this configuration.
 */
#include "backoffice/masterdata/gonyinshanshuri.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

RecordBoxConfig SupplierBoxConfig() {
    RecordBoxConfig config;
    config.caption = u"供应商资料输入框"_s;
    config.inputs = {
        {u"编号"_s, u"供应商编号"_s},
        {u"名称"_s, u"供应商名称"_s},
        {u"职务"_s, u"职务"_s},
        {u"电话"_s, u"电话号码"_s},
        {u"手机"_s, u"手机"_s},
        {u"拼音码"_s, u"拼音码"_s},
        {u"地址"_s, u"地址"_s},
        {u"店名"_s, u"店名"_s},
        {u"邮编"_s, u"邮编"_s},
        {u"QQ"_s, u"QQ"_s},
        {u"Email"_s, u"Email"_s},
        {u"开户行"_s, u"开户行"_s},
        {u"银行帐户"_s, u"银行帐户"_s},
        {u"税务登记号"_s, u"税务登记号"_s},
        {u"营业执照号"_s, u"营业执照号"_s},
        {u"备注"_s, u"备注"_s},
    };
    // The duplicate and required rules name inputs by the second name of each pair, 供应商名称 and
    // 供应商编号, not by the first.
    config.duplicates = {{u"供应商名称"_s, std::make_shared<ProcedureDuplicateCheck>(u"gyedit"_s),
                          u"供应商名称已存在，请重输!"_s}};
    config.required = {{u"供应商编号"_s, u"供应商编号不能为空!"_s},
                       {u"供应商名称"_s, u"供应商名称不能为空!"_s}};
    config.pinyinFrom = u"供应商名称"_s;
    config.pinyinTo = u"拼音码"_s;
    config.afterEditSave = AfterEditSave::Close;
    return config;
}

TForm4::TForm4(MasterListWindow* list) : RecordInputBox(list) {
    setObjectName(u"Form4"_s);
    Setup(SupplierBoxConfig());
}

} // namespace Kavrel
