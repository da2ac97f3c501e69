#pragma once
// The member journal's rows and query: the journal of a whole-day date range, narrowed by a substring of
// the card number, the holder, the operator or the bill number, and by one bill type unless "全部单据".
// Every value travels bound.

#include "platform/dataset/boundquery.h"

#include <QDate>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

inline const QString kAllBillTypes = QStringLiteral("全部单据");

// The journal's columns in the grid's order, with their headings and formats.
void DeclareJournalRecord(Platform::ClientDataSet& journal);

// The search columns the journal offers, by their captions; another caption searches the card number.
QStringList JournalSearchColumns();

Platform::BoundQuery JournalQuery(const QDate& from, const QDate& to, const QString& searchColumn,
                                  const QString& text, const QString& billType);

} // namespace Kavrel
