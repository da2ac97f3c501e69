#pragma once
// The local filter of a client dataset: "名称 = 'x'", "数量 > 0 and 仓库 <> ''", "xinming = '管理员'".
// Comparisons =, <>, !=, <, <=, >, >=, like ('%' any text, '_' one character), is [not] null, combined
// with and, or, not and parentheses. Names may be written [in brackets]; a quote inside a text literal is
// doubled. Text compares case-sensitively, and a null text equals ''.

#include "platform/dataset/datapacket.h"

#include <functional>
#include <memory>
#include <optional>

namespace Platform {

class FilterExpression {
public:
    struct FieldRef {
        int index = -1;
        FieldType type = FieldType::Text;
    };
    using Resolver = std::function<std::optional<FieldRef>(const QString& name)>;

    explicit FilterExpression(const QString& text); // throws DataError on a syntax error
    ~FilterExpression();

    // Resolves the field names and converts the literals to the types of the fields they meet;
    // throws DataError for an unknown field or a literal that does not fit.
    void bind(const Resolver& resolve);
    bool matches(const QVariantList& values) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

} // namespace Platform
