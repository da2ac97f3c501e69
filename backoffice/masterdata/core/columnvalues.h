#pragma once
// One column of a statement's rows, fetched through a provider: the lists of the boxes' drop-downs.

#include "platform/dataset/boundquery.h"

#include <QStringList>

namespace Platform {
class AppServer;
}

namespace Kavrel {

// The column's values as text, in the rows' order. Throws DataError when the server refuses.
QStringList ColumnValues(Platform::AppServer* server, const QString& provider,
                         const Platform::BoundQuery& query, const QString& column);

} // namespace Kavrel
