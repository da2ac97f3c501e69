#pragma once
// Stored bill lines for the summary and statement tests, on 2024-02-28 and 2024-03-04 to 2024-03-06.

#include <QSqlDatabase>

namespace ProcTest {

void addSampleBills(const QSqlDatabase& db);

} // namespace ProcTest
