/*
 * Turns a BillHeaderEdit into the yewukehu parameter list for the "xiugai" header rewrite, in the
 * procedure's declared order.
 */
#include "backoffice/inquiries/core/billheaderedit.h"

#include "rules/bills/postingvalues.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;
using Platform::Param;

QList<Param> billHeaderEditParams(const BillHeaderEdit& edit) {
    // Fifty-five blanks follow the salesman, the note and the partner. The bill number goes
    // unpadded, and @riqi2 is left empty.
    const QString blanks(55, u' ');
    return {
        {u"@RETURN_VALUE"_s, FieldType::Int, 0, Platform::ParamDirection::ReturnValue},
        {u"@riqi1"_s, FieldType::Text, Rules::billDateText(edit.date)},
        {u"@riqi2"_s, FieldType::Text, {}},
        {u"@yewu"_s, FieldType::Text, edit.salesman + blanks},
        {u"@liexin"_s, FieldType::Text, u"xiugai"_s},
        {u"@pinmin"_s, FieldType::Text, edit.note + blanks},
        {u"@danhao"_s, FieldType::Text, edit.billNumber},
        {u"@wanlaidianwei"_s, FieldType::Text, edit.partner + blanks},
    };
}

} // namespace Kavrel
