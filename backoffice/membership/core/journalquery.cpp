/*
 * Declares the member journal's columns and builds its bound search over the vipminxi table.
 * JournalQuery always restricts the rows to a date range. It adds a substring test on the column
 * chosen by caption only when the search text is not blank, and a bill-type test unless all types
 * are asked for. The SQL text and the values list grow together, so each placeholder keeps its
 * value in the same position.
 */
#include "backoffice/membership/core/journalquery.h"

#include "backoffice/masterdata/core/searchquery.h"
#include "platform/dataset/declarefields.h"
#include "rules/bills/dayrange.h"

namespace Kavrel {

using Platform::FieldType;

namespace {

// Search caption -> column.
const QList<std::pair<QString, QString>>& journalSearchColumns() {
    // Caption shown, then column searched: the 持卡人 caption searches the 持有人 column. The first
    // entry, 卡号, is the default used when no caption matches.
    static const QList<std::pair<QString, QString>> columns{
        {QStringLiteral("卡号"), QStringLiteral("卡号")},
        {QStringLiteral("持卡人"), QStringLiteral("持有人")},
        {QStringLiteral("操作员"), QStringLiteral("操作员")},
        {QStringLiteral("单据号"), QStringLiteral("单据号")}};
    return columns;
}

} // namespace

void DeclareJournalRecord(Platform::ClientDataSet& journal) {
    using T = FieldType;
    // Fields are declared in the grid's column order.
    Platform::DeclareFields(journal, {
                                         {u"日期", T::DateTime, 0, 18},
                                         {u"单据号", T::Text, 20, 16}, // a till's number whole
                                         {u"卡号", T::Text, 20, 12},
                                         {u"持有人", T::Text, 20, 8, u"持卡人"},
                                         {u"对应客户", T::Text, 20, 10},
                                         {u"Pos销售", T::Float, 0, 10, u"Pos销售金额", u"0.00"},
                                         {u"Pos退货", T::Float, 0, 10, u"Pos退货金额", u"0.00"},
                                         {u"当前积分", T::Float, 0, 8, nullptr, u"0"},
                                         {u"增加积分", T::Float, 0, 8, nullptr, u"0"},
                                         {u"减少积分", T::Float, 0, 8, nullptr, u"0"},
                                         {u"当前余额", T::Float, 0, 8, nullptr, u"0.00"},
                                         {u"充值金额", T::Float, 0, 8, nullptr, u"0.00"},
                                         {u"实收金额", T::Float, 0, 8, nullptr, u"0.00"},
                                         {u"实付金额", T::Float, 0, 8, nullptr, u"0.00"},
                                         {u"客户来款", T::Float, 0, 8, nullptr, u"0.00"},
                                         {u"找零", T::Float, 0, 8, nullptr, u"0.00"},
                                         {u"单据类型", T::Text, 20, 9},
                                         {u"操作员", T::Text, 20, 8},
                                         {u"备注", T::Text, 40, 20},
                                         {u"登录金额", T::Float, 0, 0},
                                     });
}

// Only the captions leave this file, in the table's order; callers pass one back as searchColumn.
QStringList JournalSearchColumns() {
    QStringList captions;
    for (const auto& [caption, column] : journalSearchColumns())
        captions << caption;
    return captions;
}

Platform::BoundQuery JournalQuery(const QDate& from, const QDate& to, const QString& searchColumn,
                                  const QString& text, const QString& billType) {
    Platform::BoundQuery query{QStringLiteral("select * from vipminxi where "), {}};
    // Text that is empty or only blanks adds no search test, so the SQL goes straight from "where"
    // to the date range.
    if (!text.trimmed().isEmpty()) {
        // An unknown caption such as "名称" finds no match and keeps 卡号. If captions repeated, the
        // last match would win.
        QString column = journalSearchColumns().first().second;
        for (const auto& [caption, name] : journalSearchColumns())
            if (caption == searchColumn)
                column = name;
        query.sql += ContainsTest(column) + QStringLiteral(" and ");
        query.values << ContainsPattern(text);
    }
    // The date test is always present, so "where" is never left dangling, whether or not a search
    // test came before it.
    query.sql += QStringLiteral("日期 >= ? and 日期 <= ?");
    // Value order follows the placeholders: the search pattern when present, then the start and
    // end of the range, then the bill type. With from = to, the query covers that whole single
    // day.
    query.values << Rules::DayStart(from) << Rules::DayEnd(to);
    // Passing kAllBillTypes ("全部单据") leaves out the bill-type test.
    if (billType != kAllBillTypes) {
        query.sql += QStringLiteral(" and 单据类型 = ?");
        query.values << billType;
    }
    return query;
}

} // namespace Kavrel
