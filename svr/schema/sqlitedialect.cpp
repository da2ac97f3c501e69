#include "svr/schema/sqlitedialect.h"

#include "svr/schema/sqlitecheckpointer.h"
#include "svr/schema/textorder.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <chrono>
#include <sqlite3.h>

namespace Sedran {

using Platform::FieldType;

namespace {

int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return TextOrder::compareUtf8(QByteArrayView(static_cast<const char*>(a), lengthA),
                                  QByteArrayView(static_cast<const char*>(b), lengthB));
}

bool run(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    return q.exec(sql);
}

// SQLite counts its memory under one process-wide mutex by default: with eight sessions reading at once
// they queue on it for every text they convert. Only possible before SQLite starts, so the first
// connection does it.
void configureSqliteOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(configured);
}

// A value of another kind than the column's is refused as SQL Server and PostgreSQL would refuse it,
// instead of being kept as text that later reads back as 0. A null passes. The kinds are listed two at
// most: for a longer list SQLite builds a table of it in every statement that writes the column, which
// cost a wide row's insert some sixty microseconds.
QString typeCheck(const QString& column, const char* allowed, const char* what) {
    return QStringLiteral("constraint \"%1 %2\" check (typeof(%1) in (%3) or %1 is null)")
        .arg(column, QString::fromUtf8(what), QLatin1String(allowed));
}

const char kDateTimePattern[] =
    "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'";
const char kTimePattern[] = "'[0-9][0-9]:[0-9][0-9]:[0-9][0-9]'";

struct Cleanup {
    QString needed; // condition on NEW
    QString assignment;
};

// What a trigger does to one column after a write; empty for columns that need nothing.
Cleanup cleanupFor(const ColumnDef& c) {
    const QString n = c.name;
    switch (c.type) {
    case FieldType::Text:
        return {QStringLiteral("NEW.%1 glob '* '").arg(n), QStringLiteral("%1 = rtrim(%1, ' ')").arg(n)};
    case FieldType::Money:
        return {QStringLiteral("(typeof(NEW.%1) = 'real' and NEW.%1 <> round(NEW.%1, 4))").arg(n),
                QStringLiteral("%1 = case when typeof(%1) = 'real' then round(%1, 4) else %1 end").arg(n)};
    case FieldType::DateTime:
        // A bare time is a time on SQL Server's day zero; other forms go through strftime.
        return {QStringLiteral("(typeof(NEW.%1) = 'text' and NEW.%1 not glob %2)")
                    .arg(n, QLatin1String(kDateTimePattern)),
                QStringLiteral("%1 = case when typeof(%1) <> 'text' or %1 glob %2 then %1 "
                               "when %1 glob %3 then '1900-01-01 ' || %1 "
                               "else coalesce(strftime('%Y-%m-%d %H:%M:%S', %1), %1) end")
                    .arg(n, QLatin1String(kDateTimePattern), QLatin1String(kTimePattern))};
    default:
        return {};
    }
}

} // namespace

QString SqliteDialect::missingDatabase(const DbSettings& settings) const {
    if (QFileInfo::exists(settings.sqliteFile))
        return QString();
    return QStringLiteral("数据库文件“%1”不存在，请先用 sedran-setup 建立数据库").arg(settings.sqliteFile);
}

namespace {
// SQLite wakes waiting writers by polling, not in turn, so under many tills and offices saving at once a
// writer can wait several seconds behind others; a save that gave up after five seconds failed with
// "database is locked" although nothing was wrong.
const QString kBusyTimeoutMs = QString::number(kWriterWaitMs);

// SQLite's own busy handler sleeps longer after each try, up to 100 ms at a time: a save of a few
// milliseconds that found the lock taken waited for tens of milliseconds after it came free, and eight
// tills saved fewer bills together than one alone. This one tries again every quarter of a millisecond,
// through the file-system layer's sleep as SQLite's does, until the writers' wait runs out.
int retryForWriter(void*, int tries) {
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point started;
    if (tries == 0)
        started = Clock::now();
    if (Clock::now() - started > std::chrono::milliseconds(kWriterWaitMs))
        return 0;
    sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    vfs->xSleep(vfs, 250);
    return 1;
}

// The log's frames after which it is copied into the database, as SQLite's automatic checkpoint.
constexpr int kCheckpointFrames = 1000;

int checkpointElsewhere(void*, sqlite3* db, const char* name, int frames) {
    if (frames >= kCheckpointFrames && !checkpointSoon(QByteArray(sqlite3_db_filename(db, name))))
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}
} // namespace

void SqliteDialect::configure(QSqlDatabase& db, const DbSettings& settings) const {
    configureSqliteOnce();
    db.setDatabaseName(settings.sqliteFile);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + kBusyTimeoutMs);
}

bool SqliteDialect::prepareConnection(QSqlDatabase& db) const {
    sqlite3* const sqlite = sqliteHandle(db);
    if (!sqlite || sqlite3_create_collation(sqlite, TextOrder::collationName, SQLITE_UTF8, nullptr,
                                            collate) != SQLITE_OK)
        return false;
    sqlite3_wal_hook(sqlite, checkpointElsewhere, nullptr);
    // WAL lets readers go on while one session writes; the busy handler queues writers instead of failing.
    // Every commit reaches the disk before it is answered (synchronous = full): a sale the till confirmed
    // is there after a power cut. The statement journals of the clean-up triggers stay in memory: as
    // temporary files they cost milliseconds a row.
    return sqlite3_busy_handler(sqlite, retryForWriter, nullptr) == SQLITE_OK &&
           run(db, QStringLiteral("pragma journal_mode = wal")) &&
           run(db, QStringLiteral("pragma synchronous = full")) &&
           run(db, QStringLiteral("pragma temp_store = memory"));
}

// SQLite's interrupt may come from any thread while the connection is open.
std::function<void()> SqliteDialect::interrupter(const QSqlDatabase& db) const {
    sqlite3* const sqlite = sqliteHandle(db);
    if (!sqlite)
        return {};
    return [sqlite] { sqlite3_interrupt(sqlite); };
}

QString SqliteDialect::asColumnText(const QString& expression) const {
    return QStringLiteral("(%1) collate %2").arg(expression, QLatin1String(TextOrder::collationName));
}

QString SqliteDialect::columnType(const ColumnDef& c) const {
    switch (c.type) {
    case FieldType::Text:
        return QStringLiteral("varchar(%1) collate %2")
            .arg(c.size)
            .arg(QLatin1String(TextOrder::collationName));
    case FieldType::Int:
        return QStringLiteral("integer ") + typeCheck(c.name, "'integer'", "须为整数");
    case FieldType::Float:
        return QStringLiteral("float ") + typeCheck(c.name, "'real', 'integer'", "须为数值");
    case FieldType::Money:
        return QStringLiteral("money ") + typeCheck(c.name, "'real', 'integer'", "须为金额");
    case FieldType::Bool:
        return QStringLiteral("bit ") + typeCheck(c.name, "'integer'", "须为 0 或 1");
    case FieldType::DateTime:
        return QStringLiteral("datetime");
    case FieldType::Blob:
        return QStringLiteral("blob");
    }
    return QStringLiteral("text");
}

// An update fires the clean-up only when it sets one of the columns that may need it: the stock and
// counter updates, which set numbers only, run no trigger at all.
QStringList SqliteDialect::writeRules(const TableDef& table) const {
    QStringList columns, needed, assignments;
    for (const ColumnDef& c : table.columns) {
        const Cleanup cleanup = cleanupFor(c);
        if (cleanup.needed.isEmpty())
            continue;
        columns << c.name;
        needed << cleanup.needed;
        assignments << cleanup.assignment;
    }
    if (needed.isEmpty())
        return {};
    QStringList statements;
    for (const QString& event :
         {QStringLiteral("insert"), QStringLiteral("update of ") + columns.join(QStringLiteral(", "))}) {
        statements << QStringLiteral("create trigger kv_clean_%1_%2 after %3 on %1 for each row when %4 "
                                     "begin update %1 set %5 where rowid = NEW.rowid; end")
                          .arg(table.name, event.section(u' ', 0, 0), event,
                               needed.join(QStringLiteral(" or ")), assignments.join(QStringLiteral(", ")));
    }
    return statements;
}

} // namespace Sedran
