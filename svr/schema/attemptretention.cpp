#include "svr/schema/attemptretention.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Sedran {

int pruneSaveAttempts(QSqlDatabase& db, const QDateTime& now) {
    QSqlQuery query(db);
    // The moment as the clients write it: SQLite compares the texts, PostgreSQL reads the text as a time.
    if (!query.prepare(QStringLiteral("delete from baocun where 日期 < ?")))
        throw Platform::DataError(query.lastError().text());
    query.addBindValue(Platform::dateTimeText(now.addDays(-kSaveAttemptDays)));
    if (!query.exec())
        throw Platform::DataError(query.lastError().text());
    return query.numRowsAffected();
}

} // namespace Sedran
