/*
 * Builds the base MasterListConfig of the in-place price lists; the single search mode and the
 * search label share the name 编号名称, and callers set the fields and printout themselves.
 */
#include "backoffice/masterdata/pricing/pricelist.h"

namespace Kavrel {

MasterListConfig PriceListConfig(const QString& caption, const QString& provider, const QString& table,
                                 const QStringList& searchColumns) {
    const QString searchName = QStringLiteral("编号名称");
    MasterListConfig config;
    config.caption = caption;
    config.provider = provider;
    config.table = table;
    config.searchModes = {{searchName, searchColumns}};
    config.searchLabel = searchName;
    config.editInPlace = true;
    config.rowColor = nullptr;
    config.titleSorts = false;
    return config;
}

} // namespace Kavrel
