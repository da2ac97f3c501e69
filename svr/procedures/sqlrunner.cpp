#include "svr/procedures/sqlrunner.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"
#include "svr/execution/sqlerror.h"
#include "svr/execution/sqlitestatement.h"
#include "svr/execution/widthcheck.h"
#include "svr/procedures/declaredcolumn.h"
#include "svr/schema/schema.h"
#include "svr/schema/sqldialect.h"

#include <QDateTime>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

#include <atomic>
#include <list>
#include <memory>
#include <unordered_map>

namespace Sedran {

namespace {
// A statement prepared for the connection; a write of declared-width texts is prepared with the RETURNING
// clause that its check reads.
struct Prepared {
    std::unique_ptr<QSqlQuery> query;
    std::optional<Sedran::CheckedWrite> widths;
    qint64 written = 0; // rows the last run of a write wrote
};

// Prepared statements of one connection, kept for the connection's life: preparing an update of kuchun
// compiles its clean-up trigger, and PostgreSQL prepares on the server, so a bill of many lines would
// spend most of its time preparing. A connection lives on one thread; its driver's end drops its entries.
struct PreparedStatements {
    QPointer<QSqlDriver> driver;
    std::unordered_map<QString, Prepared> byText;
    std::unordered_map<quint64, Prepared> byNumber; // of a KeptSql
};

PreparedStatements& preparedStatements(const QSqlDatabase& db) {
    thread_local std::list<PreparedStatements> cache;
    QSqlDriver* const driver = db.driver();
    cache.remove_if([](const PreparedStatements& p) { return p.driver.isNull(); });
    auto it = std::find_if(cache.begin(), cache.end(), [&](const auto& p) { return p.driver == driver; });
    if (it == cache.end())
        it = cache.insert(cache.end(), PreparedStatements{driver, {}, {}});
    return *it;
}

Prepared prepare(const QSqlDatabase& db, const QString& sql) {
    Prepared prepared;
    prepared.widths = Sedran::checkedWrite(Sedran::SqlText(sql), db, SqlDialect::of(db), declaredColumn);
    prepared.query = std::make_unique<QSqlQuery>(db);
    prepared.query->setForwardOnly(true);
    if (!prepared.query->prepare(prepared.widths ? prepared.widths->sql : sql))
        throw Platform::DataError(Sedran::databaseMessage(*prepared.query));
    return prepared;
}

// False when the database refused the statement; throws when a text it wrote is too long. A plain write
// on SQLite runs straight on its statement and throws its refusal.
bool execute(Prepared& prepared, const QVariantList& values) {
    if (!prepared.widths) {
        if (const std::optional<qint64> written = Sedran::runSqliteWrite(*prepared.query, values)) {
            prepared.written = *written;
            return true;
        }
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        prepared.query->bindValue(int(i), values.at(i));
    if (!prepared.query->exec())
        return false;
    prepared.written = prepared.widths ? Sedran::checkWrittenRows(*prepared.query, *prepared.widths)
                                       : prepared.query->numRowsAffected();
    return true;
}

template <typename Key>
Prepared& runPrepared(const QSqlDatabase& db, std::unordered_map<Key, Prepared>& queries, const Key& key,
                      const QString& sql, const QVariantList& values) {
    auto cached = queries.find(key);
    if (cached == queries.end()) {
        Prepared fresh = prepare(db, sql);
        if (!execute(fresh, values))
            throw Platform::DataError(Sedran::databaseMessage(*fresh.query));
        return queries.emplace(key, std::move(fresh)).first->second;
    }
    if (execute(cached->second, values))
        return cached->second;
    // A statement prepared before the connection was opened again is gone: prepare it once more. When
    // that fails too, the first message is the one that tells why. After a conflict with another session
    // nothing more runs in the transaction, and the statement is sound.
    const QString message = Sedran::databaseMessage(*cached->second.query);
    if (Sedran::conflictError(*cached->second.query))
        throw Platform::DataError(message);
    queries.erase(cached);
    Prepared fresh;
    try {
        fresh = prepare(db, sql);
    } catch (const Platform::DataError&) {
        throw Platform::DataError(message);
    }
    if (!execute(fresh, values))
        throw Platform::DataError(message);
    return queries.emplace(key, std::move(fresh)).first->second;
}

Prepared& runPrepared(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    return runPrepared(db, preparedStatements(db).byText, sql, sql, values);
}

Prepared& runPrepared(const QSqlDatabase& db, const KeptSql& sql, const QVariantList& values) {
    return runPrepared(db, preparedStatements(db).byNumber, sql.number(), sql.text(), values);
}

qint64 finishedCount(Prepared& prepared) {
    prepared.query->finish();
    return prepared.written;
}
} // namespace

KeptSql::KeptSql(QString text) : m_text(std::move(text)) {
    static std::atomic<quint64> lastNumber{0};
    m_number = ++lastNumber;
}

QSqlQuery& SqlRunner::run(const QString& sql, const QVariantList& values) const {
    return *runPrepared(m_db, sql, values).query;
}

QSqlQuery& SqlRunner::run(const KeptSql& sql, const QVariantList& values) const {
    return *runPrepared(m_db, sql, values).query;
}

qint64 SqlRunner::runCount(const QString& sql, const QVariantList& values) const {
    return finishedCount(runPrepared(m_db, sql, values));
}

qint64 SqlRunner::runCount(const KeptSql& sql, const QVariantList& values) const {
    return finishedCount(runPrepared(m_db, sql, values));
}

QVariant SqlRunner::scalar(const QString& sql, const QVariantList& values) const {
    QSqlQuery& query = run(sql, values);
    const QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
    return value;
}

QString sameText(const QString& column) {
    return column + QStringLiteral(" = ?");
}

QVariant packetValue(const QVariant& value, Platform::FieldType type) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (type) {
    case Platform::FieldType::Text:
        return value.toString();
    case Platform::FieldType::Int:
        return static_cast<qint64>(value.toDouble());
    case Platform::FieldType::Float:
    case Platform::FieldType::Money:
        return value.toDouble();
    case Platform::FieldType::Bool:
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toLower();
            return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("t");
        }
        return value.toBool();
    case Platform::FieldType::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return Platform::dateTimeText(value.toDateTime());
        if (value.typeId() == QMetaType::QDate)
            return Platform::dateText(value.toDate());
        return value.toString();
    case Platform::FieldType::Blob:
        return value.toByteArray();
    }
    return value;
}

Platform::DataPacket packetFromQuery(QSqlQuery& query, const TableDef* table) {
    Platform::DataPacket packet;
    const QSqlRecord record = query.record();
    QList<bool> typeFromValue;
    for (int i = 0; i < record.count(); ++i) {
        Platform::FieldDef field;
        field.name = record.fieldName(i);
        const ColumnDef* column = table ? table->findColumn(field.name) : nullptr;
        if (column) {
            field.name = column->name;
            field.type = column->type;
            field.size = column->size;
        }
        typeFromValue.append(column == nullptr);
        packet.fields.append(field);
    }
    bool first = true;
    while (query.next()) {
        QVariantList row;
        row.reserve(packet.fields.size());
        for (int i = 0; i < packet.fields.size(); ++i) {
            const QVariant v = query.value(i);
            if (first && typeFromValue.at(i) && !v.isNull())
                packet.fields[i].type = Platform::fieldTypeOf(v.metaType());
            row.append(packetValue(v, packet.fields.at(i).type));
        }
        packet.rows.append(row);
        first = false;
    }
    return packet;
}

} // namespace Sedran
