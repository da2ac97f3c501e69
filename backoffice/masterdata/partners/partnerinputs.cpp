/*
 * Builds the shared box inputs: the first four take the caller's field names, and each later input
 * uses the same text for its label and its field.
 */
#include "backoffice/masterdata/partners/partnerinputs.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

QList<BoxInput> PartnerInputs(const QString& codeField, const QString& nameField, const QString& phoneField) {
    QList<BoxInput> inputs{
        {u"编号"_s, codeField}, {u"名称"_s, nameField}, {u"职务"_s, u"职务"_s}, {u"电话"_s, phoneField}};
    // With four fixed inputs ahead of 手机, 开户行 lands at index 11, so kAfterBankInput 12 is the slot
    // just after it.
    for (const QString& field : {u"手机"_s, u"拼音码"_s, u"地址"_s, u"店名"_s, u"邮编"_s, u"QQ"_s, u"Email"_s,
                                 u"开户行"_s, u"银行帐户"_s, u"税务登记号"_s, u"营业执照号"_s, u"备注"_s})
        inputs.append({field, field});
    return inputs;
}

} // namespace Kavrel
