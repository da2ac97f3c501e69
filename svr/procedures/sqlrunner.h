#pragma once
// Running the procedures' SQL on the session's connection: bound values only, failures as DataError,
// and the few spots where SQLite and PostgreSQL differ.

#include "platform/dataset/datapacket.h"
#include "platform/remote/fieldvalues.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

#include <unordered_map>

namespace Sedran {

struct TableDef;

// A text that a procedure builds once for each form of a statement and runs for many rows: its prepared
// statement is found by the text's number, without hashing and comparing the text on every run.
class KeptSql {
public:
    explicit KeptSql(QString text);
    const QString& text() const { return m_text; }
    quint64 number() const { return m_number; }

private:
    QString m_text;
    quint64 m_number;
};

// What a procedure builds from each form of a statement (Form: equality and qHash), built on the form's
// first use on the thread and kept for the thread's life: a bill's lines come in a few forms, and building
// a line's texts anew cost more than running them.
template <typename Form, typename Texts = KeptSql> class FormTexts {
public:
    template <typename Build> const Texts& of(const Form& form, Build build) {
        auto found = m_texts.find(form);
        if (found == m_texts.end())
            found = m_texts.emplace(form, build(form)).first;
        return found->second;
    }

private:
    struct Hash {
        size_t operator()(const Form& form) const { return qHash(form, 0); }
    };
    std::unordered_map<Form, Texts, Hash> m_texts;
};

class SqlRunner {
public:
    explicit SqlRunner(const QSqlDatabase& db) : m_db(db) {}

    // Binds in order and executes; throws DataError with the database's message. The statement stays
    // prepared for the connection: the query is valid until the next run of the same text.
    QSqlQuery& run(const QString& sql, const QVariantList& values = {}) const;
    QSqlQuery& run(const KeptSql& sql, const QVariantList& values) const;
    qint64 runCount(const QString& sql, const QVariantList& values = {}) const; // rows affected
    qint64 runCount(const KeptSql& sql, const QVariantList& values) const;
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;

    const QSqlDatabase& db() const { return m_db; }

private:
    QSqlDatabase m_db;
};

// "<column> = ?" for a right-trimmed argument: the database stores texts right-trimmed and compares
// them without regard to case (and a bare date as its midnight).
QString sameText(const QString& column);

// Every remaining row of a query as a packet; field types and names come from the table where it has the
// column, else from the values.
Platform::DataPacket packetFromQuery(QSqlQuery& query, const TableDef* table = nullptr);

// A value as a packet carries it for its field type.
QVariant packetValue(const QVariant& value, Platform::FieldType type);

} // namespace Sedran
