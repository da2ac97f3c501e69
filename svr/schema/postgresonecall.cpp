// PostgreSQL: several statements in one call, each one's outcome read through libpq (Qt's driver keeps
// only the last).

#include "platform/dataset/dataerror.h"
#include "svr/schema/libpqhandle.h"
#include "svr/schema/postgresdialect.h"

namespace Sedran {

namespace {

Sedran::StatementOutcome outcomeOf(const PGresult* result) {
    Sedran::StatementOutcome outcome;
    switch (PQresultStatus(result)) {
    case PGRES_COMMAND_OK:
    case PGRES_EMPTY_QUERY:
        break;
    case PGRES_TUPLES_OK:
        for (int row = 0, rows = PQntuples(result), columns = PQnfields(result); row < rows; ++row) {
            QVariantList values;
            values.reserve(columns);
            for (int column = 0; column < columns; ++column)
                values << (PQgetisnull(result, row, column)
                               ? QVariant()
                               : QVariant(QString::fromUtf8(PQgetvalue(result, row, column),
                                                            PQgetlength(result, row, column))));
            outcome.rows << values;
        }
        break;
    default:
        outcome.errorCode = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        outcome.errorText = QString::fromUtf8(PQresultErrorMessage(result));
        if (outcome.errorText.isEmpty())
            outcome.errorText = QString::fromLatin1(PQresStatus(PQresultStatus(result)));
        // As Qt's driver words the error of a statement it runs.
        if (!outcome.errorCode.isEmpty())
            outcome.errorText += QStringLiteral("(%1)").arg(outcome.errorCode);
        break;
    }
    return outcome;
}

} // namespace

std::optional<QList<Sedran::StatementOutcome>>
PostgresDialect::runInOneCall(QSqlDatabase& db, const QString& statements) const {
    const std::optional<PGconn*> handle = libpqConnection(db);
    if (!handle || !*handle || PQstatus(*handle) != CONNECTION_OK)
        return std::nullopt;
    PGconn* connection = *handle;
    // A read left unfinished (Qt's driver reads a forward-only query's rows one at a time) still has
    // results coming; the driver drops them before its own next statement, and so does this call.
    while (PGresult* left = PQgetResult(connection))
        PQclear(left);
    if (!PQsendQuery(connection, statements.toUtf8().constData()))
        throw Platform::DataError(QString::fromUtf8(PQerrorMessage(connection)).trimmed());
    QList<Sedran::StatementOutcome> outcomes;
    // Every result is read, also after a failure, so that the connection is ready for the next call.
    while (PGresult* result = PQgetResult(connection)) {
        outcomes << outcomeOf(result);
        PQclear(result);
    }
    if (outcomes.isEmpty() || PQstatus(connection) != CONNECTION_OK) {
        Sedran::StatementOutcome lost;
        lost.errorText = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        outcomes << lost;
    }
    return outcomes;
}

} // namespace Sedran
