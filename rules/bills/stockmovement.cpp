#include "rules/bills/stockmovement.h"

#include "platform/dataset/blanks.h"
#include "rules/bills/billtypes.h"

#include <algorithm>

namespace Rules {

using Platform::FieldType;
using Platform::Param;

namespace {
Param text(const char* name, const QString& value) {
    return Param{QString::fromLatin1(name), FieldType::Text, Platform::TrimBlanks(value)};
}
Param number(const char* name, double value) {
    return Param{QString::fromLatin1(name), FieldType::Float, value};
}
} // namespace

QList<Param> stockParams(const BillLine& line, const BillHeader& header, const PostingRule& rule) {
    const bool perPackage = line.factor > 0;
    const bool adjustment = rule.billType == QStringLiteral("调价单");
    QList<Param> params{
        Param{QStringLiteral("@RETURN_VALUE"), FieldType::Int, 0, Platform::ParamDirection::ReturnValue},
        text("@pianhao", line.code),
        text("@minchen", line.name),
        text("@dianwei", line.unit),
        number("@dianjie", adjustment   ? line.price
                           : perPackage ? line.price / line.factor
                                        : line.price),
        number("@xiaojie1", adjustment ? line.salesPrice1 : line.factor),
        number("@xiaojie2", adjustment ? line.salesPrice2 : line.bookQuantity),
        number("@xiaojie3", adjustment ? line.salesPrice3 : 0),
        number("@xiaojie4", adjustment ? line.salesPrice4 : 0),
        number("@huiyuanjie", adjustment ? line.memberPrice : 0),
        number("@shanxian", perPackage ? line.cost / line.factor : line.cost),
        text("@chanku", header.warehouse),
        number("@shulian", line.baseQuantity()),
        text("@dianliexin", rule.stockMode),
        text("@chandi", header.targetWarehouse),
    };
    if (line.size)
        params.append(Param{QStringLiteral("@mashu"), FieldType::Int, qint64(*line.size)});
    return params;
}

// One request per line, sent together: a long bill waits for one round trip, not one per line. A posting
// holds its goods' rows until the save ends, so every save takes them in one order, by the name that finds
// them: two bills of the same goods in other orders would each hold what the other waits for. Lines of
// one goods keep their order (a purchase's average weighs them in turn).
void postStockMovement(PostingSql& sql, const BillDocument& bill, const PostingRule& rule) {
    QList<std::pair<QString, const BillLine*>> named;
    for (const BillLine& line : bill.lines)
        if (line.named())
            named.append({Platform::TrimBlanks(line.name).toCaseFolded(), &line});
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A goods item counted in several lines (its cases and its loose bottles) has one book: the first line
    // brings the stock from the book to its count, the others add their counts.
    const BillType* type = BillTypeNamed(rule.billType);
    const bool counted = type && type->stockTaking;
    QList<QList<Param>> calls;
    for (qsizetype i = 0; i < named.size(); ++i) {
        BillLine sent = *named[i].second;
        if (counted && i > 0 && named[i - 1].first == named[i].first)
            sent.bookQuantity = 0;
        calls.append(stockParams(sent, bill.header, rule));
    }
    sql.callEach(Providers::kStock, QStringLiteral("Fact_ku"), calls);
}

} // namespace Rules
