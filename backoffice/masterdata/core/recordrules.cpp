#include "backoffice/masterdata/core/recordrules.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numbertext.h"
#include "platform/remote/rowwidths.h"

#include <cmath>

namespace Kavrel {

using namespace Platform;

QString NumberKeyRefusal(const QString& label, const QString& typed) {
    if (typed.contains(u'-') || typed.contains(u'－'))
        return QStringLiteral("%1不能为负数。").arg(label);
    return QStringLiteral("%1只能输入数字和小数点。").arg(label);
}

std::optional<CheckStop> CheckRecord(const RecordRules& rules, RecordTexts& texts,
                                     const CheckContext& context) {
    for (const NumberRule& rule : rules.numbers) {
        const NumberText number = ReadNumberText(texts.value(rule.field));
        if (number.isEmpty() && !rule.emptyIsNothing)
            texts[rule.field] = QStringLiteral("0");
        else if (number.isInvalid())
            return CheckStop{QStringLiteral("%1必须是数字!").arg(rule.label), rule.field};
        else if (rule.whole && number.value != std::trunc(number.value))
            return CheckStop{QStringLiteral("%1必须是整数!").arg(rule.label), rule.field};
    }
    // A text its column cannot hold is refused here, before the server could refuse the written row.
    if (context.list) {
        if (const auto tooWide = FirstTooWide(*context.list, texts))
            return CheckStop{tooWide->message, tooWide->field};
    }
    for (const KeptRule& rule : rules.kept) {
        if (context.editing && context.list->FieldByName(rule.field)->AsString().trimmed() == rule.value &&
            texts.value(rule.field).trimmed() != rule.value)
            return CheckStop{rule.message, rule.field};
    }
    for (const DuplicateRule& rule : rules.duplicates) {
        const QString text = texts.value(rule.field);
        // Nothing typed takes nobody's value: a required field left empty is named as such below.
        if (text.trimmed().isEmpty())
            continue;
        // A stored value that begins with blanks is still the row's own: comparing it untrimmed would
        // find the row itself and refuse every edit of it.
        if (context.editing && text.trimmed() == context.list->FieldByName(rule.field)->AsString().trimmed())
            continue;
        if (rule.check->Exists(context, text))
            return CheckStop{rule.message, rule.field};
    }
    for (const RequiredRule& rule : rules.required) {
        if (texts.value(rule.field).trimmed().isEmpty())
            return CheckStop{rule.message, rule.field};
    }
    return std::nullopt;
}

} // namespace Kavrel
