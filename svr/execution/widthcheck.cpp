#include "svr/execution/widthcheck.h"

#include "platform/dataset/dataerror.h"
#include "svr/execution/querydialect.h"
#include "svr/execution/sqlerror.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>

namespace Sedran {

namespace {

using Tokens = QList<SqlToken>;

bool isWord(const Tokens& t, qsizetype i, QStringView word) {
    return i >= 0 && i < t.size() && t.at(i).kind == SqlToken::Word && t.at(i).text == word;
}

bool isSymbol(const Tokens& t, qsizetype i, QChar symbol) {
    return i >= 0 && i < t.size() && t.at(i).kind == SqlToken::Symbol && t.at(i).text.front() == symbol;
}

bool isName(const Tokens& t, qsizetype i) {
    return i < t.size() && (t.at(i).kind == SqlToken::Word || t.at(i).kind == SqlToken::QuotedName);
}

[[noreturn]] void uncheckable() {
    throw Platform::DataError(
        QStringLiteral("无法检查该SQL语句写入的文本长度: 请用单独的 INSERT 或 UPDATE 语句写入"));
}

// The index just after the parenthesised group that starts at i.
qsizetype afterGroup(const Tokens& t, qsizetype i) {
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (isSymbol(t, i, u'('))
            ++depth;
        else if (isSymbol(t, i, u')') && --depth == 0)
            return i + 1;
    }
    return t.size();
}

// A name that may be qualified ("schema.table"); i moves past it. Returns the index of its last part,
// or -1 when no name starts at i.
qsizetype qualifiedName(const Tokens& t, qsizetype& i) {
    if (!isName(t, i))
        return -1;
    qsizetype last = i++;
    while (isSymbol(t, i, u'.') && isName(t, i + 1)) {
        last = i + 1;
        i += 2;
    }
    return last;
}

// Where the main INSERT, UPDATE, ... of the statement starts, after a WITH list; -1 for a WITH of
// another shape.
qsizetype mainVerb(const Tokens& t) {
    if (!isWord(t, 0, u"with"))
        return 0;
    qsizetype i = isWord(t, 1, u"recursive") ? 2 : 1;
    for (;;) {
        if (!isName(t, i))
            return -1;
        ++i;
        if (isSymbol(t, i, u'('))
            i = afterGroup(t, i);
        if (!isWord(t, i, u"as"))
            return -1;
        ++i;
        if (isWord(t, i, u"not"))
            ++i;
        if (isWord(t, i, u"materialized"))
            ++i;
        if (!isSymbol(t, i, u'('))
            return -1;
        i = afterGroup(t, i);
        if (!isSymbol(t, i, u','))
            return i;
        ++i;
    }
}

// The index of the first token from i on, outside parentheses, that `stops`; the end when none does.
template <class Stops> qsizetype nextTopLevel(const Tokens& t, qsizetype i, Stops stops) {
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (isSymbol(t, i, u'('))
            ++depth;
        else if (isSymbol(t, i, u')'))
            --depth;
        else if (depth == 0 && stops(i))
            break;
    }
    return i;
}

bool endsAssignments(const Tokens& t, qsizetype i) {
    static const QStringList kClauses{QStringLiteral("from"), QStringLiteral("where"),
                                      QStringLiteral("returning"), QStringLiteral("order"),
                                      QStringLiteral("limit")};
    return t.at(i).kind == SqlToken::Word && kClauses.contains(t.at(i).text);
}

// The columns that "a = ..., (b, c) = ..." assigns, from i on (just after SET).
QList<qsizetype> assignedColumns(const Tokens& t, qsizetype i) {
    QList<qsizetype> columns;
    while (i < t.size()) {
        if (isSymbol(t, i, u'(')) {
            const qsizetype end = afterGroup(t, i);
            for (qsizetype k = i + 1; k + 1 < end; ++k)
                if (isName(t, k))
                    columns << k;
            i = end;
        } else {
            const qsizetype name = qualifiedName(t, i);
            if (name < 0)
                uncheckable();
            columns << name;
        }
        i = nextTopLevel(t, i, [&](qsizetype k) { return isSymbol(t, k, u',') || endsAssignments(t, k); });
        if (!isSymbol(t, i, u','))
            break;
        ++i;
    }
    return columns;
}

// The index of the first top-level word `word` from i on, or -1.
qsizetype topLevelWord(const Tokens& t, qsizetype i, QStringView word) {
    const qsizetype at = nextTopLevel(t, i, [&](qsizetype k) { return isWord(t, k, word); });
    return at < t.size() ? at : -1;
}

struct Target {
    QString table;
    QString qualifier; // how the statement names the table (its alias, if any); empty for an INSERT
    QList<qsizetype> columns;
    bool everyColumn = false;
};

Target insertTarget(const Tokens& t, qsizetype i) {
    Target target;
    if (isWord(t, i, u"or"))
        i += 2;
    if (!isWord(t, i, u"into"))
        uncheckable();
    ++i;
    const qsizetype table = qualifiedName(t, i);
    if (table < 0)
        uncheckable();
    target.table = t.at(table).text;
    if (isWord(t, i, u"as"))
        i += 2;
    if (isSymbol(t, i, u'(') && !isWord(t, i + 1, u"select") && !isWord(t, i + 1, u"with")) {
        const qsizetype end = afterGroup(t, i);
        for (qsizetype k = i + 1; k + 1 < end; ++k)
            if (isName(t, k))
                target.columns << k;
        i = end;
    } else {
        target.everyColumn = true;
    }
    // An upsert's update writes its own columns.
    const qsizetype doUpdate = topLevelWord(t, i, u"do");
    if (doUpdate >= 0 && isWord(t, doUpdate + 1, u"update") && isWord(t, doUpdate + 2, u"set"))
        target.columns << assignedColumns(t, doUpdate + 3);
    return target;
}

Target updateTarget(const QString& sql, const Tokens& t, qsizetype i) {
    Target target;
    if (isWord(t, i, u"or"))
        i += 2;
    if (isWord(t, i, u"only"))
        ++i;
    const qsizetype table = qualifiedName(t, i);
    if (table < 0)
        uncheckable();
    target.table = t.at(table).text;
    qsizetype named = table;
    if (isSymbol(t, i, u'*'))
        ++i;
    if (isWord(t, i, u"as"))
        ++i;
    if (isName(t, i) && !isWord(t, i, u"set") && !isWord(t, i, u"indexed") && !isWord(t, i, u"not"))
        named = i;
    target.qualifier = sql.mid(t.at(named).pos, t.at(named).end - t.at(named).pos);
    const qsizetype set = topLevelWord(t, i, u"set");
    if (set < 0)
        uncheckable();
    target.columns = assignedColumns(t, set + 1);
    return target;
}

} // namespace

namespace {

// The target of the INSERT or UPDATE whose verb stands at `verb`.
Target writeTarget(const QString& sql, const Tokens& t, qsizetype verb) {
    return isWord(t, verb, u"insert") ? insertTarget(t, verb + 1) : updateTarget(sql, t, verb + 1);
}

// The text columns with a declared width that the target writes, each once.
QList<Platform::ColumnInfo> widthColumns(const Target& target, const Tokens& t, const QSqlDatabase& db,
                                         const Platform::ColumnLookup& lookup) {
    QStringList names;
    for (const qsizetype c : std::as_const(target.columns))
        names << t.at(c).text;
    if (target.everyColumn) {
        const QSqlRecord record = db.record(target.table);
        for (int c = 0; c < record.count(); ++c)
            names << record.fieldName(c);
    }
    QList<Platform::ColumnInfo> columns;
    for (const QString& name : std::as_const(names)) {
        const std::optional<Platform::ColumnInfo> info = lookup(target.table, name);
        if (!info || info->type != Platform::FieldType::Text || info->size <= 0 || info->hidden)
            continue;
        Platform::ColumnInfo column = *info;
        if (column.name.isEmpty())
            column.name = name;
        if (std::none_of(columns.cbegin(), columns.cend(), [&](const Platform::ColumnInfo& c) {
                return c.name.compare(column.name, Qt::CaseInsensitive) == 0;
            }))
            columns << column;
    }
    return columns;
}

} // namespace

std::optional<CheckedWrite> checkedWrite(const SqlText& statement, const QSqlDatabase& db,
                                         const QueryDialect& dialect, const Platform::ColumnLookup& lookup) {
    const QString& sql = statement.text();
    const Tokens& t = statement.tokens();
    if (t.isEmpty())
        return std::nullopt;
    for (qsizetype i = 1; i < t.size(); ++i) {
        if (isWord(t, i, u"merge") && isSymbol(t, i - 1, u'('))
            uncheckable();
        const bool writes = isWord(t, i, u"insert") || isWord(t, i, u"update");
        // A write inside a WITH returns nothing to check: only one that writes no such text may stand there.
        if (writes && isSymbol(t, i - 1, u'(') &&
            !widthColumns(writeTarget(sql, t, i), t, db, lookup).isEmpty())
            uncheckable();
    }
    const qsizetype verb = mainVerb(t);
    if (verb < 0) {
        if (topLevelWord(t, 0, u"insert") >= 0 || topLevelWord(t, 0, u"update") >= 0)
            uncheckable();
        return std::nullopt;
    }
    if (isWord(t, verb, u"merge"))
        uncheckable();
    if (!isWord(t, verb, u"insert") && !isWord(t, verb, u"update"))
        return std::nullopt;
    const Target target = writeTarget(sql, t, verb);
    CheckedWrite write;
    write.columns = widthColumns(target, t, db, lookup);
    if (write.columns.isEmpty())
        return std::nullopt;
    QStringList items;
    const bool qualify = !target.qualifier.isEmpty() && dialect.qualifiesReturnedColumns();
    for (const Platform::ColumnInfo& column : std::as_const(write.columns))
        items << (qualify ? target.qualifier + u'.' + column.name : column.name);
    // Comments and a closing ';' after the last token are left out.
    const bool ownReturning = topLevelWord(t, verb, u"returning") >= 0;
    write.sql = sql.left(t.last().end) +
                (ownReturning ? QStringLiteral(", ") : QStringLiteral(" RETURNING ")) +
                items.join(QStringLiteral(", "));
    return write;
}

qint64 checkWrittenRows(QSqlQuery& query, const CheckedWrite& write) {
    const int size = query.record().count();
    qint64 rows = 0;
    // A statement left in progress would keep the savepoint that undoes it from being rolled back.
    const auto finished = qScopeGuard([&] { query.finish(); });
    while (query.next()) {
        ++rows;
        checkReturnedRow(
            size, [&](qsizetype place) { return query.value(int(place)); }, write);
    }
    if (query.lastError().isValid())
        throw Platform::DataError(databaseMessage(query));
    return rows;
}

} // namespace Sedran
