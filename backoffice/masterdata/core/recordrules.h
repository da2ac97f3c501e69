#pragma once
// The checks a record passes before it is written, without a window: number boxes hold numbers, texts
// fit their columns, no other record has the value of a unique field, required fields are filled. A record
// box runs them on its inputs; a save without a box (the goods save) runs the same.

#include "backoffice/masterdata/core/duplicatecheck.h"

#include <QHash>
#include <QList>
#include <optional>

namespace Kavrel {

// What a record box does: add, edit the list's current row, or add from a copy of the current row.
enum class BoxMode { Add = 1, Edit = 2, CopyAdd = 10 };

struct NumberRule {
    QString field;
    QString label;               // named in the message
    bool emptyIsNothing = false; // left empty it stores nothing; otherwise empty reads as "0"
    bool whole = false;          // an integer column: a fraction is refused
};

struct DuplicateRule {
    QString field; // whose text is checked
    std::shared_ptr<DuplicateCheck> check;
    QString message;
};

struct RequiredRule {
    QString field;
    QString message;
};

// A value an edit may not take away from a row: others find that row by it.
struct KeptRule {
    QString field;
    QString value;
    QString message;
};

struct RecordRules {
    QList<NumberRule> numbers;
    QList<DuplicateRule> duplicates;
    QList<RequiredRule> required;
    QList<KeptRule> kept;
};

// A record's texts by field.
using RecordTexts = QHash<QString, QString>;

struct CheckStop {
    QString message; // shown titled "提示信息!"
    QString field;   // the input to return to
};

// Why a number box dropped what was typed or pasted into it (it takes the digits and the point only): a
// minus sign "零售价不能为负数。", anything else "零售价只能输入数字和小数点。".
QString NumberKeyRefusal(const QString& label, const QString& typed);

// Runs the rules in order: numbers, declared widths of the list's columns, kept values (in edit mode, a
// current row that holds one keeps it beyond blanks around it), duplicates, required. A number
// field left empty that reads as "0" gets "0" in texts. In edit mode a unique field whose text equals the
// current row's value beyond blanks around it is not checked. Throws DataError when the server cannot answer
// a check.
std::optional<CheckStop> CheckRecord(const RecordRules& rules, RecordTexts& texts,
                                     const CheckContext& context);

} // namespace Kavrel
