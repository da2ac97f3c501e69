#pragma once
// What the special prices and the promotion targets share: lists edited in place over one table, with
// one search box labelled 编号名称 that searches the given columns, rows unshaded and never sorted by a
// title click.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

MasterListConfig PriceListConfig(const QString& caption, const QString& provider, const QString& table,
                                 const QStringList& searchColumns);

} // namespace Kavrel
