/*
 * Builds the arrears queries; both share one select and one overdue test, and the search only puts
 * a 编号-or-姓名 condition in front of that test.
 */
#include "backoffice/settlement/core/overduebalances.h"

#include "backoffice/masterdata/core/searchquery.h"
#include "rules/bills/dayrange.h"

namespace Kavrel {

namespace {

const QString kOverdueSelect = QStringLiteral("select * from neibuzenyuan where ");
const QString kOverdueTest = QStringLiteral("huankuanriqi < ? and F5 > 0");

} // namespace

BoundQuery OverdueQuery(const QDateTime& now) {
    // The moment is bound as "yyyy-MM-dd HH:mm:ss" text, so deadlines are compared as text down to
    // the second.
    return {kOverdueSelect + kOverdueTest, {Rules::MomentText(now)}};
}

BoundQuery OverdueSearchQuery(const QString& text, const QDateTime& now) {
    // One pattern is bound twice, once for each placeholder of the or-condition, ahead of the
    // moment.
    const QString pattern = ContainsPattern(text);
    return {kOverdueSelect + u'(' + ContainsTest(QStringLiteral("编号")) + QStringLiteral(" or ") +
                ContainsTest(QStringLiteral("姓名")) + QStringLiteral(") and ") + kOverdueTest,
            {pattern, pattern, Rules::MomentText(now)}};
}

} // namespace Kavrel
