#pragma once
// The purge of old history rows: seven categories, each one table whose 日期 column holds a date or a
// date and time as text. Rows from the first day's start to the last day's end are deleted.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace Platform {
class AppServer;
}

namespace Kavrel {

struct PurgeCategory {
    QString caption; // shown under "表名"
    QString table;
};

const QList<PurgeCategory>& PurgeCategories();

// Deletes the rows of the tables dated from `from` 00:00:00 to `to` 23:59:59 through provider
// DataSetProvider30, all tables in one transaction with the dates bound. Only tables of
// PurgeCategories() are accepted (DataError otherwise). The stored save attempts (baocun) of those days go
// too. Returns the number of rows deleted, the attempts not counted.
qint64 PurgeRows(Platform::AppServer& server, const QStringList& tables, const QDate& from, const QDate& to);

} // namespace Kavrel
