#pragma once
// A test's own statements bind their values as the data server binds a client's: a bool as the bit 1 or 0,
// which PostgreSQL's smallint bit columns take (its driver would send TRUE, which they do not).

#include "platform/remote/fieldvalues.h"

#include <QSqlQuery>

namespace TestSupport {

inline void bindAll(QSqlQuery& query, const QVariantList& values) {
    for (const QVariant& value : values)
        query.addBindValue(Platform::paramBindValue(value));
}

} // namespace TestSupport
