#pragma once
// The field definitions of a result: each column's type from the declared type of the column it reads
// (its table as the driver reports it, else the table that the select reads), else from the driver's value
// type. Result columns without a name of their own ("count(*)", PostgreSQL's "?column?") are named
// "column1", "column2", ... by position; a repeated name gets "_1", "_2"; hidden columns are left out.

#include "platform/remote/fieldvalues.h"
#include "svr/execution/sqltext.h"

namespace Sedran {

struct ResultColumn {
    QString name;  // as the driver names it
    QString table; // the table it reads, when the driver knows one
    Platform::FieldType driverType = Platform::FieldType::Text;
};

struct ResultFields {
    QList<Platform::FieldDef> fields;
    QList<int> positions; // for each field, its column in the result
    // Every column's type came from its declaration, none from a value: the definitions hold for every run
    // of the statement.
    bool declared = true;
};

// A statement's field definitions kept from an earlier run, with the shape of the statement they were
// read from: its column count, on SQLite how often it was prepared again (after a schema change), and the
// driver's types of its columns, which definitions that took a type from a value were read with.
struct KeptFields {
    ResultFields described;
    int columns = -1;
    int prepares = 0;
    QList<Platform::FieldType> driverTypes;

    // The kept definitions while they hold for a statement of this shape whose columns the driver reads
    // as `types`; otherwise those that `describe` reads, kept for the next run.
    template <typename Describe>
    const ResultFields& of(int columnCount, int prepareCount, const QList<Platform::FieldType>& types,
                           Describe describe) {
        if (columns != columnCount || prepares != prepareCount ||
            (!described.declared && driverTypes != types)) {
            described = describe();
            columns = columnCount;
            prepares = prepareCount;
            driverTypes = types;
        }
        return described;
    }
};

ResultFields describeResult(const QList<ResultColumn>& columns, const SqlText& sql,
                            const Platform::ColumnLookup& lookup);

} // namespace Sedran
