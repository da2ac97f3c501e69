/*
 * Builds the input box config shared by the lists that have a code and a name, from a caption, the
 * two key fields and any further plain inputs.
 */
#include "backoffice/masterdata/lists/codenamebox.h"

#include "backoffice/masterdata/core/duplicatecheck.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

RecordBoxConfig CodeNameBoxConfig(const QString& caption, const QString& code, const QString& name,
                                  const QStringList& others) {
    RecordBoxConfig config;
    config.caption = caption;
    config.inputs = {{code, code}, {name, name}};
    for (const QString& field : others)
        config.inputs.append({field, field});
    // Code first, then name: each gets a list duplicate check and a required rule whose messages
    // name the field, e.g. 项目编号已存在，请重输! and 项目编号不能为空!.
    for (const QString& field : {code, name}) {
        config.duplicates.append(
            {field, std::make_shared<ListDuplicateCheck>(field), field + u"已存在，请重输!"_s});
        config.required.append({field, field + u"不能为空!"_s});
    }
    config.shopNameField.clear();
    return config;
}

} // namespace Kavrel
