/*
 * Gives a failed query's database text, or the driver's general text when that is empty, and runs
 * a statement without bound values, throwing DataError with that text on failure.
 */
#include "platform/remote/sqlerror.h"

#include "platform/dataset/dataerror.h"

#include <QSqlError>

namespace Platform {

QString databaseMessage(const QSqlQuery& query) {
    const QSqlError error = query.lastError();
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.startsWith(QStringLiteral("ERROR:")))
        text = text.mid(6).trimmed();
    return text;
}

void execStatement(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DataError(databaseMessage(q));
}

} // namespace Platform
