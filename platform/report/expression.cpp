/*
 * Expands the bracketed placeholders of memo texts and recognises the two expression forms for
 * data fields. expandText copies text between placeholders and replaces each one with what the
 * caller's evaluator returns. parseFieldReference splits a data set from a field, and parseSum
 * unwraps a SUM call and passes its argument to parseFieldReference.
 */
#include "platform/report/expression.h"

namespace Platform {

QString expandText(const QString& text, const std::function<QString(const QString&)>& evaluate) {
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0)
            break;
        // The innermost pair, so that "[[page]]" gives the page number in brackets.
        qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        // With no ']' left, the rest from pos is copied unchanged after the loop.
        if (close < 0)
            break;
        // Searching back from the first ']' finds the nearest '[' before it. Example: in
        // "[[page]]", open is 0, close is 6 and inner is 1, so the outer '[' is copied, "page" is
        // evaluated, and the last ']' is copied with the rest.
        const qsizetype inner = text.lastIndexOf(QLatin1Char('['), close);
        result += text.mid(pos, inner - pos);
        result += evaluate(text.mid(inner + 1, close - inner - 1).trimmed());
        // Scanning resumes after the ']', so text returned by evaluate is never rescanned.
        pos = close + 1;
    }
    result += text.mid(pos);
    return result;
}

std::optional<FieldReference> parseFieldReference(const QString& expression) {
    QString text = expression.trimmed();
    if (text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>')))
        text = text.mid(1, text.size() - 2).trimmed();
    // The first dot splits the two parts, so a field name may contain further dots; a dot at the
    // start or end is rejected.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == text.size() - 1)
        return std::nullopt;
    FieldReference reference{text.left(dot).trimmed(), text.mid(dot + 1).trimmed()};
    // A quoted field loses its quotes and may then contain spaces, but an unquoted field may
    // contain neither quotes nor spaces.
    if (reference.field.size() >= 2 && reference.field.startsWith(QLatin1Char('"')) &&
        reference.field.endsWith(QLatin1Char('"')))
        reference.field = reference.field.mid(1, reference.field.size() - 2);
    else if (reference.field.contains(QLatin1Char('"')) || reference.field.contains(QLatin1Char(' ')))
        return std::nullopt;
    if (reference.dataSet.contains(QLatin1Char(' ')) || reference.dataSet.contains(QLatin1Char('"')))
        return std::nullopt;
    return reference;
}

std::optional<FieldReference> parseSum(const QString& expression) {
    const QString text = expression.trimmed();
    // "sum(" matches in any case; the text between the parentheses must itself be a field
    // reference.
    if (!text.startsWith(QLatin1String("sum("), Qt::CaseInsensitive) || !text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    return parseFieldReference(text.mid(4, text.size() - 5));
}

} // namespace Platform
