#include "svr/picturetransfer.h"

#include "platform/dataset/dataerror.h"
#include "svr/module/sessionhost.h"
#include "svr/schema/connectionfault.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace Sedran {

using Platform::DataError;

namespace {

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Statements without values run unprepared: PostgreSQL cannot prepare CREATE TABLE ... AS.
    bool ok = values.isEmpty() ? query.exec(sql) : query.prepare(sql);
    if (ok && !values.isEmpty()) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        throw DataError(query.lastError().text());
    return query;
}

} // namespace

void createSessionTransferRow(QSqlDatabase& db) {
    // Created from the shared table, so the session's row has exactly its columns and types.
    run(db, QStringLiteral("CREATE TEMP TABLE tupian AS SELECT * FROM tupian WHERE 1 = 0"));
    run(db, QStringLiteral("INSERT INTO tupian (编号, 名称, 路径) VALUES (?, ?, ?)"),
        {QString(), QString(), QString()});
}

void DataSetProvider37AfterApplyUpdates(QSqlDatabase& db, const PictureStore& store) {
    QSqlQuery row = run(db, QStringLiteral("SELECT 编号, 路径, 图片 FROM tupian"));
    if (!row.next())
        return;
    const QString code = row.value(0).toString();
    const QString path = row.value(1).toString();
    if (code == kShowPictureCode) {
        const QByteArray picture = store.load(path);
        row.finish();
        run(db, QStringLiteral("UPDATE tupian SET 图片 = ? WHERE 编号 = ? AND 路径 = ?"),
            {picture, kShowPictureCode, path});
    } else {
        store.store(path, row.value(2).toByteArray());
    }
}

void installPictureTransfer(SessionHost& host, const PictureStore& store) {
    host.setSessionInitHook([](QSqlDatabase& db) {
        try {
            createSessionTransferRow(db);
        } catch (const DataError& e) {
            // A database made but never set up has no tupian: the session's first request is answered
            // with what to do, not with the database's words about a missing table.
            if (const QString unset = unsetDatabaseAdvice(db); !unset.isEmpty())
                throw DataError(QStringLiteral("无法使用数据库: %1").arg(unset));
            // Without its own row the session shares the table, as a server without this safeguard does.
            qWarning("sedran: no transfer row of its own for a session: %s", qPrintable(e.message()));
        }
    });
    host.setAfterApplyHook(Rules::Providers::kPicture,
                           [store](QSqlDatabase& db) { DataSetProvider37AfterApplyUpdates(db, store); });
}

} // namespace Sedran
