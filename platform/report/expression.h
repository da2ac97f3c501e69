#pragma once
// The [expression] placeholders of a memo's text.

#include <QString>
#include <functional>
#include <optional>

namespace Platform {

// Replaces every [expression] with what evaluate gives for the text between the brackets (trimmed).
// A '[' without its ']' stays as it is; values are not expanded again.
QString expandText(const QString& text, const std::function<QString(const QString& expression)>& evaluate);

// A data field: 数据源."字段", 数据源.字段 or <数据源."字段">.
struct FieldReference {
    QString dataSet;
    QString field;
};
std::optional<FieldReference> parseFieldReference(const QString& expression);

// SUM(数据源."字段"): the sum of a field over all rows of its data set.
std::optional<FieldReference> parseSum(const QString& expression);

} // namespace Platform
