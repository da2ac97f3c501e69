#pragma once
// The server half of picture transfer: after a change packet applied through DataSetProvider37, the
// transfer row of tupian either asks for a picture file ("999" in 编号: the file at 路径 is loaded into
// 图片) or carries one to store (图片 written to 路径 unless a file is there). Each session gets its own
// transfer row, a temporary tupian that shadows the shared table, so two clients never see each other's
// picture.

#include "rules/providers/catalogue.h"
#include "svr/picturestore.h"

#include <QSqlDatabase>

namespace Sedran {

class SessionHost;

inline const QString kShowPictureCode = QStringLiteral("999");

// Session start: creates the session's own tupian with one empty row.
void createSessionTransferRow(QSqlDatabase& db);

// DataSetProvider37AfterApplyUpdates; throws Platform::DataError, which reaches the client as the error of
// its apply.
void DataSetProvider37AfterApplyUpdates(QSqlDatabase& db, const PictureStore& store);

// Gives every session of the host its transfer row and the handler over the store.
void installPictureTransfer(SessionHost& host, const PictureStore& store);

} // namespace Sedran
