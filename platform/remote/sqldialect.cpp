/*
 * Chooses SQL fragments by backend: the driver name decides once between PostgreSQL and SQLite,
 * and the dialect then supplies the row locator, the transaction start and a condition that
 * matches a value as it was read. It also takes a failed query's error text and runs statements
 * that have no bound values, throwing DataError when they fail.
 */
#include "platform/remote/sqldialect.h"

#include "platform/dataset/dataerror.h"

#include <QSqlDriver>
#include <QSqlError>
#include <cmath>

namespace Platform {

SqlDialect SqlDialect::of(const QSqlDatabase& db) {
    // Any driver other than QPSQL is treated as SQLite.
    return SqlDialect(db.driverName() == u"QPSQL" ? Kind::Postgres : Kind::Sqlite);
}

QString SqlDialect::rowLocator() const {
    return m_kind == Kind::Postgres ? QStringLiteral("ctid") : QStringLiteral("rowid");
}

QString SqlDialect::beginStatement() const {
    return m_kind == Kind::Postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString SqlDialect::sameValueCondition(const QString& column, FieldType type, const QVariant& value,
                                       QVariantList& binds) const {
    if (value.isNull())
        return column + QStringLiteral(" IS NULL");
    switch (type) {
    case FieldType::Money:
        binds << value.toDouble();
        // The tolerance is half a unit of the fourth decimal: a stored 12.34562 matches a bound
        // 12.3456, but 12.3457 does not.
        return QStringLiteral("abs(%1 - ?) < 0.00005").arg(column);
    case FieldType::Float: {
        const double v = value.toDouble();
        // The tolerance is relative, with 1 as its floor: v = 2000 binds 2000 and 2e-6, while v =
        // 0.5 binds 0.5 and 1e-9.
        binds << v << 1e-9 * std::max(1.0, std::abs(v));
        return QStringLiteral("abs(%1 - ?) <= ?").arg(column);
    }
    case FieldType::DateTime:
        binds << value;
        // SQLite's datetime() brings both sides to one text form, so a value stored in another
        // date-time form still matches.
        return m_kind == Kind::Sqlite ? QStringLiteral("datetime(%1) = datetime(?)").arg(column)
                                      : QStringLiteral("%1 = ?").arg(column);
    default:
        binds << value;
        return QStringLiteral("%1 = ?").arg(column);
    }
}

QString databaseMessage(const QSqlQuery& query) {
    const QSqlError error = query.lastError();
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    // A leading "ERROR:" and the spaces after it are dropped.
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
