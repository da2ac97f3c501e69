/*
 * Holds the seven purge categories and deletes their dated rows. PurgeRows first checks every
 * requested table against the categories, because the table name goes into the SQL text while only
 * the dates are bound. It then deletes each table's rows, and the baocun rows of the same days,
 * inside one transaction. It returns the sum of the rows affected in the chosen tables.
 */
#include "backoffice/shell/admin/purge.h"

#include "platform/dataset/appserver.h"
#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"
#include "platform/remote/clienttransaction.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

const QList<PurgeCategory>& PurgeCategories() {
    static const QList<PurgeCategory> categories{
        {u"客户明细"_s, u"kehumin"_s},    {u"供应商明细"_s, u"gonyinshanmin"_s},
        {u"单据查询"_s, u"shanchaxin"_s}, {u"往来单位查询"_s, u"kehuchaxin"_s},
        {u"收付款明细"_s, u"shoukuan"_s}, {u"收支明细"_s, u"shouri"_s},
        {u"订单查询"_s, u"shanding"_s},
    };
    return categories;
}

qint64 PurgeRows(Platform::AppServer& server, const QStringList& tables, const QDate& from, const QDate& to) {
    for (const QString& table : tables) {
        // One unknown name throws before the transaction begins or anything is deleted.
        if (std::none_of(PurgeCategories().cbegin(), PurgeCategories().cend(),
                         [&](const PurgeCategory& c) { return c.table == table; }))
            throw Platform::DataError(u"不能删除表 %1 的数据"_s.arg(table));
    }
    const QList<Platform::Param> range{
        {QString(), Platform::FieldType::Text, Platform::dateText(from)},
        {QString(), Platform::FieldType::Text, Platform::dayEndText(to)},
    };
    // With an empty list no delete runs and 0 is returned.
    qint64 deleted = 0;
    Platform::ClientTransaction transaction(server);
    for (const QString& table : tables)
        deleted += server
                       .execute(Rules::Providers::kAnySql,
                                u"Delete from %1 where 日期 >= ? and 日期 <= ?"_s.arg(table), range)
                       .rowsAffected;
    // The saves of those days are asked about no more: their attempts go with them, uncounted.
    if (!tables.isEmpty())
        server.execute(Rules::Providers::kAnySql, u"Delete from baocun where 日期 >= ? and 日期 <= ?"_s,
                       range);
    transaction.commit();
    return deleted;
}

} // namespace Kavrel
