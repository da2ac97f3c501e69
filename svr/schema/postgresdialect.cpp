#include "svr/schema/postgresdialect.h"

#include <QSqlQuery>

namespace Sedran {

using Platform::FieldType;

namespace {
QString searchPath() {
    return QStringLiteral("kv, public");
}

// The order of Chinese that shops know (GB2312), which every text column takes.
QLatin1String collation() {
    return QLatin1String("public.kv_gbk");
}
} // namespace

void PostgresDialect::configure(QSqlDatabase& db, const DbSettings& settings) const {
    db.setHostName(settings.pgHost);
    db.setPort(settings.pgPort);
    db.setDatabaseName(settings.pgDatabase);
    db.setUserName(settings.pgUser);
    db.setPassword(settings.pgPassword);
    // A host that does not answer fails the request in seconds rather than holding the session.
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
}

bool PostgresDialect::prepareConnection(QSqlDatabase& db) const {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("set search_path = %1").arg(searchPath()));
}

QString PostgresDialect::beginClientTransaction() const {
    // No lock of its own: a save locks the rows it writes back (see sqldialect.h). A wait for another
    // session's row is bounded as SQLite's wait for the write lock is. PostgreSQL bounds each lock it waits
    // for, and a save queued behind others for a row waits twice: for its place in the queue (the row's
    // tuple lock, which the first waiter holds), then for the holder's transaction; half the writers' wait
    // for each keeps the whole within it.
    return QStringLiteral("BEGIN; SET LOCAL lock_timeout = %1").arg(kWriterWaitMs / 2);
}

QStringList PostgresDialect::prepareDatabase() const {
    // The operators are inlined SQL functions: the planner sees the plain citext operator against a
    // trimmed constant, so indexes on text columns still serve equality.
    const QString key = QStringLiteral("kv.stamp_key($%1)");
    QStringList s{
        QStringLiteral("create extension if not exists citext schema public"),
        QStringLiteral("create collation if not exists %1 (provider = icu, locale = 'zh-u-co-gb2312')")
            .arg(collation()),
        QStringLiteral("create schema if not exists kv"),
        QStringLiteral(
            "create function kv.stamp_key(public.citext) returns public.citext language sql immutable strict "
            "parallel safe as $$ select case when $1 operator(pg_catalog.~) '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' "
            "then ($1 operator(pg_catalog.||) ' 00:00:00')::public.citext else $1 end $$"),
        QStringLiteral(
            "create function kv.text_eq(public.citext, public.citext) returns boolean language sql immutable "
            "strict parallel safe as $$ select $1 operator(public.=) "
            "pg_catalog.rtrim($2::text)::public.citext $$"),
        QStringLiteral(
            "create function kv.text_ne(public.citext, public.citext) returns boolean language sql immutable "
            "strict parallel safe as $$ select $1 operator(public.<>) "
            "pg_catalog.rtrim($2::text)::public.citext $$"),
        QStringLiteral(
            "create operator kv.= (leftarg = public.citext, rightarg = public.citext, function = kv.text_eq, "
            "negator = operator(kv.<>), restrict = eqsel, join = eqjoinsel)"),
        QStringLiteral("create operator kv.<> (leftarg = public.citext, rightarg = public.citext, function = "
                       "kv.text_ne, "
                       "negator = operator(kv.=), restrict = neqsel, join = neqjoinsel)"),
    };
    const struct {
        const char* name;
        const char* op;
        const char* sel;
    } ranges[] = {{"lt", "<", "scalarltsel"},
                  {"le", "<=", "scalarlesel"},
                  {"gt", ">", "scalargtsel"},
                  {"ge", ">=", "scalargesel"}};
    for (const auto& r : ranges) {
        s << QStringLiteral(
                 "create function kv.stamp_%1(public.citext, public.citext) returns boolean language sql "
                 "immutable strict parallel safe as $$ select public.citext_cmp(%2, %3) "
                 "operator(pg_catalog.%4) 0 $$")
                 .arg(QLatin1String(r.name), key.arg(1), key.arg(2), QLatin1String(r.op));
        s << QStringLiteral("create operator kv.%1 (leftarg = public.citext, rightarg = public.citext, "
                            "function = kv.stamp_%2, restrict = %3)")
                 .arg(QLatin1String(r.op), QLatin1String(r.name), QLatin1String(r.sel));
    }
    // For tools that connect without openConnection; openConnection sets the path itself, so a user who
    // does not own the database may skip this.
    s << QStringLiteral("do $$ begin execute format('alter database %I set search_path = %s', "
                        "current_database(), '%1'); "
                        "exception when insufficient_privilege then null; end $$")
             .arg(searchPath());
    s << QStringLiteral("set search_path = %1").arg(searchPath());
    return s;
}

QString PostgresDialect::columnType(const ColumnDef& c) const {
    switch (c.type) {
    case FieldType::Text:
        return QStringLiteral("public.citext collate %1").arg(collation());
    case FieldType::Int:
        return QStringLiteral("integer");
    case FieldType::Float:
        return QStringLiteral("double precision");
    case FieldType::Money:
        return QStringLiteral("numeric(19,4)");
    case FieldType::Bool:
        return QStringLiteral("smallint");
    case FieldType::DateTime:
        return QStringLiteral("timestamp(0)");
    case FieldType::Blob:
        return QStringLiteral("bytea");
    }
    return QStringLiteral("text");
}

QString PostgresDialect::asColumnText(const QString& expression) const {
    return QStringLiteral("(%1)::public.citext collate %2").arg(expression, collation());
}

QStringList PostgresDialect::extraColumns(const TableDef& table) const {
    if (!table.keepsInsertionOrder)
        return {};
    return {QStringLiteral("%1 bigint generated always as identity")
                .arg(QLatin1String(Schema::insertionOrderColumn))};
}

// An update trims only where it sets a text: the stock, counter and balance updates of a save, which set
// numbers only, run no trigger at all.
QStringList PostgresDialect::writeRules(const TableDef& table) const {
    QStringList texts, trims, blankEnds;
    for (const ColumnDef& c : table.columns) {
        if (c.type != FieldType::Text)
            continue;
        texts << c.name;
        trims << QStringLiteral("NEW.%1 := pg_catalog.rtrim(NEW.%1::text);").arg(c.name);
        blankEnds << QStringLiteral("NEW.") + c.name + QStringLiteral("::text LIKE '% '");
    }
    if (trims.isEmpty())
        return {};
    // The function runs only for a row that has a text ending in a blank: a row whose texts need no
    // trimming (nearly every one, and a bill's lines renumbered as its save takes the number) costs the
    // condition alone, not a call of the function's every assignment.
    return {
        QStringLiteral(
            "create function kv.trim_%1() returns trigger language plpgsql as $$ begin %2 return NEW; end $$")
            .arg(table.name, trims.join(QLatin1Char(' '))),
        QStringLiteral("create trigger kv_trim before insert or update of %2 on %1 for each row when (%3) "
                       "execute function kv.trim_%1()")
            .arg(table.name, texts.join(QStringLiteral(", ")), blankEnds.join(QStringLiteral(" OR ")))};
}

} // namespace Sedran
