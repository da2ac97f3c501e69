#pragma once
// The stored procedures of the database, written in C++ and run by the server on a session's own
// connection. The remote data module wraps every call in a transaction (or a savepoint inside the
// session's open transaction) and rolls back when the procedure throws.

#include "platform/dataset/datapacket.h"

#include <QSqlDatabase>

namespace Sedran {

struct ProcedureCall {
    QSqlDatabase db;
    QList<Platform::Param> params; // the calling dataset's whole list, in its order
    bool wantRows = false;         // opened (rows) rather than executed
};

struct ProcedureResult {
    Platform::DataPacket rows;
    QList<Platform::Param> outParams;
    qint64 rowsAffected = 0;
};

// A procedure throws Platform::DataError with a clear message on bad input or a failing statement.
using ProcedureFn = ProcedureResult (*)(ProcedureCall& call);

// "Fact_ku", "pilianluri", "rihui", ... found without regard to case and to a ";1" suffix;
// nullptr when there is no such procedure.
ProcedureFn findProcedure(const QString& name);

// Drops what the procedures remember of a session (the statement that yewukehu "heji" totals); the
// server calls it when the session's connection closes.
void forgetSession(const QString& connectionName);

} // namespace Sedran
