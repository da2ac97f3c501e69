#include "svr/execution/changeapplier.h"

#include "platform/dataset/dataerror.h"
#include "svr/execution/providersql.h"
#include "svr/execution/querydialect.h"
#include "svr/execution/sqlerror.h"
#include "svr/execution/statementcache.h"
#include "svr/execution/transactionguard.h"
#include "svr/execution/widthcheck.h"

#include <QSqlQuery>

namespace Sedran {

namespace {

using Column = StatementCache::WrittenColumn;

class Applier {
public:
    Applier(QSqlDatabase& db, const QueryDialect& dialect, const QString& table,
            const QList<Platform::FieldDef>& fields, const Platform::ColumnLookup& lookup,
            StatementCache* statements, const HoldWrite& hold)
        : m_hold(hold), m_db(db), m_statements(statements ? *statements : m_ownStatements), m_table(table),
          m_dialect(dialect), m_columns(m_statements.writtenColumns(db, table, fields, lookup)),
          m_lastBound(m_columns.size()) {}

    void apply(const Platform::Change& change) {
        switch (change.kind) {
        case Platform::ChangeKind::Insert:
            insert(change.newValues);
            break;
        case Platform::ChangeKind::Modify:
            modify(change.oldValues, change.newValues);
            break;
        case Platform::ChangeKind::Delete:
            remove(change.oldValues);
            break;
        }
    }

private:
    static const QVariant& at(const QVariantList& values, int index) {
        static const QVariant missing;
        return index < values.size() ? values.at(index) : missing;
    }

    // Trailing blanks go here, so that the database's own clean-up finds nothing to rewrite; a text still
    // over its declared width fails its row instead of being cut.
    QVariant bindValue(const Column& c, const QVariant& value) const {
        const QVariant v = Platform::toBindValue(value, c.info.type, c.name);
        if (c.info.type != Platform::FieldType::Text || v.isNull())
            return v;
        return Platform::fitDeclaredWidth(v.toString(), c.info, c.name);
    }

    // The rows of a packet repeat most texts of their column (a bill's number, date, partner, operator):
    // the column's last text is not converted again, a date's two parses least of all.
    QVariant bindValueAt(qsizetype column, const QVariant& value) {
        if (value.metaType() != QMetaType::fromType<QString>())
            return bindValue(m_columns.at(column), value);
        LastBound& last = m_lastBound[column];
        const QString& text = *static_cast<const QString*>(value.constData());
        if (!last.text || last.text->isNull() != text.isNull() || *last.text != text) {
            last.bound = bindValue(m_columns.at(column), value);
            last.text = text;
        }
        return last.bound;
    }

    // The stored row with these original values; blobs take no part in finding it, nor does a posted
    // column that the change does not write (`writes`, by place in m_columns): the postings move it behind
    // every open list, and the row keeps what they stored. A posted column the change writes still finds
    // it, so that a stale value never overwrites a posting's.
    QString locator(const QVariantList& oldValues, const QList<bool>& writes, QVariantList& binds) const {
        QStringList conditions;
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const Column& c = m_columns.at(i);
            if (c.info.type == Platform::FieldType::Blob || (c.info.posted && !writes.at(i)))
                continue;
            QVariant old = at(oldValues, c.fieldIndex);
            if (!old.isNull())
                old = Platform::toBindValue(old, c.info.type, c.name);
            conditions << m_dialect.sameValueCondition(c.name, c.info.type, old, binds);
        }
        const QString loc = m_dialect.rowLocator();
        return QStringLiteral("%1 = (SELECT %1 FROM %2%3 LIMIT 1)")
            .arg(loc, m_table,
                 conditions.isEmpty() ? QString()
                                      : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")));
    }

    // Rows of one kind share a statement; the statements outlive each row's savepoint, so that a failed
    // one is freed once its savepoint is rolled back.
    void run(const QString& sql, const QVariantList& binds, bool mustHitOneRow) {
        if (!mustHitOneRow && m_hold && m_hold(sql, binds))
            return;
        const qint64 written = runWrite(m_statements.prepared(m_db, sql), binds);
        if (mustHitOneRow && written != 1)
            throw Platform::DataError(Platform::kRecordNotFound);
    }

public:
    // The columns a new row sets (their places in m_columns) and their values; a null value is left to
    // the column's default. Throws for a text over its declared width.
    struct NewRow {
        QList<qsizetype> columns;
        QVariantList binds;
    };
    NewRow newRow(const QVariantList& newValues) {
        NewRow row;
        row.columns.reserve(m_columns.size());
        row.binds.reserve(m_columns.size());
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const QVariant& v = at(newValues, m_columns.at(c).fieldIndex);
            if (v.isNull())
                continue;
            row.columns << c;
            row.binds << bindValueAt(c, v);
        }
        return row;
    }

    // Rows that set the same columns, in one statement: on PostgreSQL each statement is a round trip. Their
    // values move into the statement's.
    void insert(QList<NewRow> rows) {
        const QList<qsizetype>& columns = rows.constFirst().columns;
        if (columns.isEmpty()) {
            for (qsizetype i = 0; i < rows.size(); ++i)
                run(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table), {}, false);
            return;
        }
        QStringList names;
        for (const qsizetype c : columns)
            names << m_columns.at(c).name;
        const QString marks =
            QStringLiteral("(%1)").arg(QStringList(names.size(), QStringLiteral("?")).join(u','));
        QVariantList binds;
        binds.reserve(rows.size() * columns.size());
        for (NewRow& row : rows)
            for (QVariant& value : row.binds)
                binds.append(std::move(value));
        run(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(m_table, names.join(u','), QStringList(rows.size(), marks).join(u',')),
            binds, false);
    }

private:
    void insert(const QVariantList& newValues) { insert(QList<NewRow>{newRow(newValues)}); }

    void modify(const QVariantList& oldValues, const QVariantList& newValues) {
        QStringList sets;
        QVariantList binds;
        QList<bool> writes(m_columns.size(), false);
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const Column& c = m_columns.at(i);
            const QVariant& oldValue = at(oldValues, c.fieldIndex);
            const QVariant& newValue = at(newValues, c.fieldIndex);
            if (oldValue.isNull() == newValue.isNull() && oldValue == newValue)
                continue;
            writes[i] = true;
            sets << c.name + QStringLiteral(" = ?");
            binds << bindValueAt(i, newValue);
        }
        if (m_columns.isEmpty())
            throw Platform::DataError(QStringLiteral("修改的字段都不属于表 %1").arg(m_table));
        if (sets.isEmpty()) // nothing changed: the row must still be there
            sets << m_columns.first().name + QStringLiteral(" = ") + m_columns.first().name;
        const QString where = locator(oldValues, writes, binds);
        run(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, sets.join(QStringLiteral(", ")), where),
            binds, true);
    }

    // A deleted row takes its posted columns with it: it is found by them too.
    void remove(const QVariantList& oldValues) {
        QVariantList binds;
        const QString where = locator(oldValues, QList<bool>(m_columns.size(), true), binds);
        run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where), binds, true);
    }

    const HoldWrite& m_hold;
    QSqlDatabase& m_db;
    StatementCache m_ownStatements;
    StatementCache& m_statements;
    QString m_table;
    const QueryDialect& m_dialect;
    const QList<Column> m_columns; // shared with the cache
    struct LastBound {
        std::optional<QString> text;
        QVariant bound;
    };
    QList<LastBound> m_lastBound; // by place in m_columns
};

// Values bound to one statement of several new rows: within what every SQLite allows (999).
constexpr qsizetype kBindsPerStatement = 999;

} // namespace

ApplyOutcome applyChanges(QSqlDatabase& db, const QueryDialect& dialect, const QString& table, int maxErrors,
                          const QList<Platform::FieldDef>& fields, const QList<Platform::Change>& changes,
                          const Platform::ColumnLookup& lookup, StatementCache* statements,
                          const HoldWrite& hold) {
    // Rows under savepoints of their own run at once: their failures are told row by row.
    static const HoldWrite runNow;
    Applier applier(db, dialect, table, fields, lookup, statements, maxErrors == 0 ? hold : runNow);
    ApplyOutcome outcome;
    if (maxErrors == 0) {
        // The first failure aborts the packet, which the caller rolls back whole: the rows need no
        // savepoints of their own (on PostgreSQL each would cost two more round trips), and new rows that
        // follow each other setting the same columns go in one statement. A statement of several rows
        // that the database refuses names the first of them.
        for (int i = 0; i < changes.size();) {
            int failing = i; // the row that a failure is put down to
            try {
                if (changes.at(i).kind != Platform::ChangeKind::Insert) {
                    applier.apply(changes.at(i++));
                    continue;
                }
                QList<Applier::NewRow> rows{applier.newRow(changes.at(i).newValues)};
                const qsizetype perRow = std::max<qsizetype>(1, rows.constFirst().binds.size());
                for (++i; i < changes.size() && changes.at(i).kind == Platform::ChangeKind::Insert &&
                          (rows.size() + 1) * perRow <= kBindsPerStatement;
                     ++i) {
                    failing = i;
                    Applier::NewRow next = applier.newRow(changes.at(i).newValues);
                    if (next.columns != rows.constFirst().columns)
                        break;
                    rows.append(std::move(next));
                }
                failing = i - int(rows.size());
                applier.insert(std::move(rows));
            } catch (const Platform::DataError& e) {
                outcome.failed.append({failing, e.message()});
                outcome.aborted = true;
                break;
            }
        }
        return outcome;
    }
    for (int i = 0; i < changes.size(); ++i) {
        TransactionGuard row(db, dialect, true);
        try {
            applier.apply(changes.at(i));
            row.commit();
        } catch (const Platform::DataError& e) {
            row.rollback();
            outcome.failed.append({i, e.message()});
            outcome.conflict = e.message() == conflictMessage();
            if ((maxErrors >= 0 && outcome.failed.size() > maxErrors) || outcome.conflict) {
                outcome.aborted = true;
                break;
            }
        }
    }
    return outcome;
}

} // namespace Sedran
