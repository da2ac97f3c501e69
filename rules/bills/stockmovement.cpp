#include "rules/bills/stockmovement.h"

#include "platform/dataset/blanks.h"
#include "rules/bills/billtypes.h"
#include "rules/bills/linearithmetic.h"

#include <algorithm>

namespace Rules {

using Platform::FieldType;
using Platform::Param;
using namespace Qt::StringLiterals;

namespace {
// The names are literals: a parameter takes its name without a copy of it, twenty lines a bill.
Param text(const QString& name, const QString& value) {
    return Param{name, FieldType::Text, Platform::TrimBlanks(value)};
}
Param number(const QString& name, double value) {
    return Param{name, FieldType::Float, value};
}

// The lines of the goods whose first line is named[first], that line first.
QList<int> linesOfGoods(const QList<std::pair<QString, int>>& named, qsizetype first) {
    QList<int> lines;
    for (qsizetype i = first; i < named.size() && named[i].first == named[first].first; ++i)
        lines.append(named[i].second);
    return lines;
}

// The price a line moves the goods' prices at, per unit of the line. A purchase's is what the shop paid,
// its line discount off: the average purchase price values the stock and costs every later sale, and the
// latest purchase price is offered for the next purchase. A sale keeps the price the customer's discount
// was taken from, which the next sale takes its own discount from again.
double postedPrice(const BillLine& line, const PostingRule& rule) {
    const bool purchase =
        rule.stockMode == QStringLiteral("进货单") || rule.stockMode == QStringLiteral("进货待定价单");
    return purchase ? line.price * DiscountFactor(line.discount) : line.price;
}

// A stock-take line's book as the save found it, in place of the one it was added with.
void sendBook(QList<Param>& params, const QVariant& book) {
    for (Param& p : params)
        if (p.name == QStringLiteral("@xiaojie2"))
            p.value = book;
}
} // namespace

QList<Param> stockParams(const BillLine& line, const BillHeader& header, const PostingRule& rule) {
    const bool perPackage = line.factor > 0;
    const bool adjustment = rule.billType == QStringLiteral("调价单");
    QList<Param> params{
        Param{QStringLiteral("@RETURN_VALUE"), FieldType::Int, 0, Platform::ParamDirection::ReturnValue},
        text(u"@pianhao"_s, line.code),
        text(u"@minchen"_s, line.name),
        text(u"@dianwei"_s, line.unit),
        number(u"@dianjie"_s, adjustment   ? line.price
                              : perPackage ? postedPrice(line, rule) / line.factor
                                           : postedPrice(line, rule)),
        number(u"@xiaojie1"_s, adjustment ? line.salesPrice1 : line.factor),
        number(u"@xiaojie2"_s, adjustment ? line.salesPrice2 : line.bookQuantity),
        number(u"@xiaojie3"_s, adjustment ? line.salesPrice3 : 0),
        number(u"@xiaojie4"_s, adjustment ? line.salesPrice4 : 0),
        number(u"@huiyuanjie"_s, adjustment ? line.memberPrice : 0),
        number(u"@shanxian"_s, perPackage ? line.cost / line.factor : line.cost),
        text(u"@chanku"_s, header.warehouse),
        number(u"@shulian"_s, line.baseQuantity()),
        text(u"@dianliexin"_s, rule.stockMode),
        text(u"@chandi"_s, header.targetWarehouse),
    };
    if (line.size)
        params.append(Param{QStringLiteral("@mashu"), FieldType::Int, qint64(*line.size)});
    return params;
}

// One request per line, sent together: a long bill waits for one round trip, not one per line. The lines
// of one goods go together, in their order (a purchase's average weighs them in turn; a stock-take's first
// line of a goods carries its book). The order of the goods takes no lock: the server holds the goods rows
// of the save's postings first, in an order of its own.
StockTakeBooks postStockMovement(PostingSql& sql, const BillDocument& bill, const PostingRule& rule) {
    QList<std::pair<QString, int>> named;
    for (int i = 0; i < bill.lines.size(); ++i)
        if (bill.lines.at(i).named())
            named.append({Platform::TrimBlanks(bill.lines.at(i).name).toCaseFolded(), i});
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A goods item counted in several lines (its cases and its loose bottles) has one book, read at the
    // save: the first line brings the stock from the book to its count, the others add their counts.
    const BillType* type = BillTypeNamed(rule.billType);
    const bool counted = type && type->stockTaking;
    StockTakeBooks books;
    for (qsizetype i = 0; i < named.size(); ++i) {
        QList<Param> params = stockParams(bill.lines.at(named[i].second), bill.header, rule);
        if (counted)
            sendBook(params, i > 0 && named[i - 1].first == named[i].first
                                 ? QVariant(0.0)
                                 : books.read(sql, bill.header, bill.lines, linesOfGoods(named, i)));
        sql.call(Providers::kStock, QStringLiteral("Fact_ku"), params);
    }
    return books;
}

} // namespace Rules
