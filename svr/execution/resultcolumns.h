#pragma once
// The field definitions of a result: each column's type from the declared type of the column it reads
// (its table as the driver reports it, else the table that the select reads), else from the driver's value
// type. Result columns without a name of their own ("count(*)", PostgreSQL's "?column?") are named
// "column1", "column2", ... by position; a repeated name gets "_1", "_2"; hidden columns are left out.

#include "platform/remote/fieldvalues.h"
#include "svr/execution/sqltext.h"

namespace Platform {

struct ResultColumn {
    QString name;  // as the driver names it
    QString table; // the table it reads, when the driver knows one
    FieldType driverType = FieldType::Text;
};

struct ResultFields {
    QList<FieldDef> fields;
    QList<int> positions; // for each field, its column in the result
};

ResultFields describeResult(const QList<ResultColumn>& columns, const SqlText& sql,
                            const ColumnLookup& lookup);

} // namespace Platform
