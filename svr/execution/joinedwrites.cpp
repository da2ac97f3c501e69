#include "svr/execution/joinedwrites.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/wiremessage.h"
#include "svr/execution/querydialect.h"
#include "svr/execution/sqlerror.h"
#include "svr/execution/sqltext.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace Sedran {
namespace {

// On lines of their own: a statement may end in a comment that runs to the end of its line.
const QString kBetweenStatements = QStringLiteral("\n;\n");

// A session prepares no more texts than this on its connection, as many as its statement cache keeps: each
// holds its plan in the database server's process for the session (a bill's history rows have a text for
// each number of rows up to a statement's). Further texts run as before, one statement a call.
constexpr qsizetype kPreparedTexts = 64;

// The statement with PostgreSQL's numbered placeholders; empty unless it is one statement with '?' ones.
QString withNumberedPlaceholders(const QString& statement) {
    const SqlText sql(statement);
    if (sql.statementCount() != 1 || sql.unterminated())
        return QString();
    QString out;
    qsizetype from = 0;
    int number = 0;
    for (const SqlToken& token : sql.tokens()) {
        if (token.kind != SqlToken::Parameter)
            continue;
        out += QStringView(statement).mid(from, token.pos - from);
        out += u'$' + QString::number(++number);
        from = token.end;
    }
    return out + statement.mid(from);
}

// A value written out as Qt's driver writes the values of its prepared statements.
QString literal(const QSqlDriver& driver, const QVariant& value) {
    QSqlField field(QString(), value.metaType());
    field.setValue(value);
    return driver.formatValue(field);
}

// A read's first row in the form a fetch's answer gives it: each field's value from its column, by the
// field's type, as the wire carries it.
QVariantList wireRow(const QVariantList& columns, const ResultFields& fields) {
    Platform::Wire::RowEncoder encoder;
    encoder.startRow(fields.fields.size());
    for (qsizetype f = 0; f < fields.fields.size(); ++f)
        encoder.add(Platform::toWireValue(columns.value(fields.positions.at(f)), fields.fields.at(f).type));
    return Platform::Wire::firstEncodedRow(encoder.finish());
}

bool readableFromTexts(const ResultFields& fields) {
    return std::all_of(fields.fields.cbegin(), fields.fields.cend(), [](const Platform::FieldDef& f) {
        return f.type == Platform::FieldType::Text || f.type == Platform::FieldType::Int ||
               f.type == Platform::FieldType::Float || f.type == Platform::FieldType::Money ||
               f.type == Platform::FieldType::Bool;
    });
}

} // namespace

JoinedWrites::Prepared* JoinedWrites::prepared(const QString& statement) {
    auto found = m_prepared.constFind(statement);
    if (found == m_prepared.cend()) {
        if (m_prepared.size() >= kPreparedTexts)
            return nullptr;
        auto kept = std::make_shared<Prepared>();
        kept->text = statement;
        kept->withNumbers = withNumberedPlaceholders(statement);
        kept->name = QStringLiteral("kv_joined%1").arg(++m_named);
        found = m_prepared.insert(statement, kept);
    }
    return found->get()->withNumbers.isEmpty() ? nullptr : found->get();
}

bool JoinedWrites::hold(const QString& statement, QVariantList values, const CheckedWrite* widths) {
    Prepared* kept = prepared(statement);
    if (!kept)
        return false;
    m_held.append({kept, std::move(values), widths ? std::optional<CheckedWrite>(*widths) : std::nullopt,
                   std::nullopt});
    return true;
}

bool JoinedWrites::holdRead(const QString& statement, QVariantList values, const ResultFields& fields,
                            qsizetype slot, const QString& missing) {
    if (!readableFromTexts(fields))
        return false;
    Prepared* kept = prepared(statement);
    if (!kept)
        return false;
    m_held.append({kept, std::move(values), std::nullopt, Read{fields, slot, missing}});
    return true;
}

bool JoinedWrites::holdsReads() const {
    return std::any_of(m_held.cbegin(), m_held.cend(), [](const Held& h) { return h.read.has_value(); });
}

void JoinedWrites::forget() {
    m_held.clear();
    m_prepared.clear();
}

JoinedWrites::Sent JoinedWrites::send(QSqlDatabase& db, const QueryDialect& dialect, const QString& tail) {
    const QList<Held> held = std::exchange(m_held, {});
    const QSqlDriver& driver = *db.driver();
    QStringList statements;
    // What each statement of the call is: a statement prepared, or the held one that runs; the tail
    // comes after them.
    QList<std::pair<Prepared*, const Held*>> parts;
    for (const Held& write : held) {
        Prepared* statement = write.statement;
        if (!statement->onServer &&
            std::none_of(parts.cbegin(), parts.cend(), [&](const auto& p) { return p.first == statement; })) {
            statements << QStringLiteral("PREPARE %1 AS %2").arg(statement->name, statement->withNumbers);
            parts.append({statement, nullptr});
        }
        QStringList values;
        values.reserve(write.values.size());
        for (const QVariant& value : write.values)
            values << literal(driver, value);
        statements << (values.isEmpty() ? QStringLiteral("EXECUTE ") + statement->name
                                        : QStringLiteral("EXECUTE %1 (%2)")
                                              .arg(statement->name, values.join(QStringLiteral(", "))));
        parts.append({statement, &write});
    }
    // What is checked once it has run (a written text, a read that must find a row) does not go with a
    // commit: the commit would come first.
    const bool checked = std::any_of(
        held.cbegin(), held.cend(), [](const Held& h) { return h.widths.has_value() || h.read.has_value(); });
    const bool tailJoins = !tail.isEmpty() && !checked;
    if (tailJoins)
        statements << tail;
    if (statements.isEmpty())
        return sendOneByOne(db, {}, tail);
    const std::optional<QList<StatementOutcome>> outcomes =
        dialect.runInOneCall(db, statements.join(kBetweenStatements));
    if (!outcomes)
        return sendOneByOne(db, held, tail);
    const auto messageOf = [&](const StatementOutcome& outcome) {
        return databaseMessage(driver.dbmsType(), outcome.errorCode, outcome.errorText);
    };
    Sent sent;
    for (qsizetype i = 0; i < outcomes->size(); ++i) {
        const StatementOutcome& outcome = outcomes->at(i);
        if (i == parts.size() && tailJoins) {
            if (outcome.failed())
                sent.tailRefused = messageOf(outcome);
            return sent;
        }
        if (outcome.failed())
            throw Platform::DataError(messageOf(outcome));
        const auto& [statement, write] = parts.at(i);
        if (!write)
            statement->onServer = true;
        else if (write->widths)
            for (const QVariantList& row : outcome.rows)
                checkReturnedRow(
                    row.size(), [&](qsizetype place) { return row.value(place); }, *write->widths);
        else if (write->read)
            sent.reads.append({write->read->slot, write->read->missing,
                               outcome.rows.isEmpty()
                                   ? QVariantList()
                                   : wireRow(outcome.rows.constFirst(), write->read->fields)});
    }
    if (outcomes->size() != parts.size() || tailJoins) // the call ended early without saying why
        throw Platform::DataError(QStringLiteral("数据库没有执行完全部语句"));
    if (!tail.isEmpty())
        sent.tailRefused = sendOneByOne(db, {}, tail).tailRefused;
    return sent;
}

// Where the connection cannot take the call now, each statement runs as any other does.
JoinedWrites::Sent JoinedWrites::sendOneByOne(QSqlDatabase& db, const QList<Held>& held,
                                              const QString& tail) {
    Sent sent;
    for (const Held& write : held) {
        QSqlQuery query(db);
        if (!query.prepare(write.statement->text))
            throw Platform::DataError(databaseMessage(query));
        for (qsizetype i = 0; i < write.values.size(); ++i)
            query.bindValue(int(i), write.values.at(i));
        if (!query.exec())
            throw Platform::DataError(databaseMessage(query));
        if (write.widths)
            checkWrittenRows(query, *write.widths);
        if (!write.read)
            continue;
        QVariantList columns;
        if (query.next())
            for (int c = 0, count = query.record().count(); c < count; ++c)
                columns << query.value(c);
        sent.reads.append({write.read->slot, write.read->missing,
                           columns.isEmpty() ? QVariantList() : wireRow(columns, write.read->fields)});
    }
    if (!tail.isEmpty()) {
        QSqlQuery query(db);
        if (!query.exec(tail))
            sent.tailRefused = databaseMessage(query);
    }
    return sent;
}

} // namespace Sedran
