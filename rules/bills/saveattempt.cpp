/*
 * Writes and looks up a save's row in baocun. recordSaveAttempt queues the row through
 * PostingSql::append among the save's other writes. findSaveAttempt reads it back by the
 * identifier newSaveAttempt made.
 */
#include "rules/bills/saveattempt.h"

#include "rules/bills/postingvalues.h"

#include <QUuid>

namespace Rules {

using Platform::FieldType;

namespace {
const QString kAttemptTable = QStringLiteral("baocun");
} // namespace

QString newSaveAttempt() {
    // A random UUID as 36 characters without braces, so two saves of an equal bill never share an
    // identifier.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void recordSaveAttempt(PostingSql& sql, const QString& attempt, const QVariant& billNumber,
                       const QVariant& partnerNumber, const QVariant& balance) {
    RowsToAppend row;
    row.table = kAttemptTable;
    row.addField(QStringLiteral("标识"), FieldType::Text);
    row.addField(QStringLiteral("单据号"), FieldType::Text);
    row.addField(QStringLiteral("单号"), FieldType::Int);
    row.addField(QStringLiteral("余额"), FieldType::Float);
    row.addField(QStringLiteral("日期"), FieldType::Text); // a moment travels as text
    row.rows.append(
        {attempt, billNumber, partnerNumber, balance, billDateText(QDateTime::currentDateTime())});
    sql.append(Providers::kAnySql, row);
}

std::optional<StoredAttempt> findSaveAttempt(Platform::AppServer& server, const QString& attempt) {
    const QVariantList row = PostingSql(server).firstRow(
        Providers::kAnySql, QStringLiteral("select 单据号, 单号, 余额 from baocun where 标识 = ?"),
        {attempt});
    if (row.isEmpty())
        return std::nullopt;
    // The columns are read by position, in the select's order; a null bill number becomes an empty
    // string through toString, the others stay null QVariants.
    return StoredAttempt{row.value(0).toString(), row.value(1), row.value(2)};
}

} // namespace Rules
