#pragma once
// The bill window's goods list: its fields, its eight searches, the look-ups by barcode and by code, the
// stock per warehouse of the current goods, and the titles its sorting knows. Goods rows and extra-unit
// rows are listed, category rows never; every text travels as a bound value.

#include "platform/dataset/boundquery.h"

#include <QHash>
#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

// At most this many goods rows come back from one search.
inline constexpr int kGoodsSearchLimit = 500;

// Declares the goods list's fields (dataset closed) and its calculated stock in the row's unit.
void DeclareBillGoods(Platform::ClientDataSet& goods);
// The calculated stock: kushulian counted in the row's unit when 库存数量 (base units per unit) is above
// 0, kushulian itself otherwise.
void CalculateBillGoodsStock(Platform::ClientDataSet& goods);

// Declares the fields the stock list shows (dataset closed): the warehouse, the goods, its stock and unit.
void DeclareBillStock(Platform::ClientDataSet& stock);

// The search modes in the order the mode box offers them; the first is the initial one.
QStringList BillGoodsSearchModes();
// The search of a mode for the text (blanks around it dropped); an empty text, or a mode that is none of
// the eight, lists the first rows of all goods.
Platform::BoundQuery BillGoodsSearch(const QString& mode, const QString& text);

Platform::BoundQuery GoodsByBarcode(const QString& barcode);
Platform::BoundQuery GoodsByCode(const QString& code);
// The stock rows (fact_kuchun, one per warehouse) of the goods named; the all-warehouse row's 仓库 reads
// "全部仓库", as the windows name it, not as a warehouse without a name.
Platform::BoundQuery StockOfGoods(const QString& name);
// The goods' stock in one warehouse in base units: `stock` opened on StockOfGoods and left on that
// warehouse's row; 0 when the warehouse has no row.
double WarehouseStock(Platform::ClientDataSet& stock, const QString& name, const QString& warehouse);

// Column title of the goods list -> the field a title click sorts by.
QHash<QString, QString> BillGoodsTitleAliases();

// The factor of a goods row: base units in one unit of an extra-unit row (its 库存数量), 0 for a goods row.
double GoodsFactor(const Platform::ClientDataSet& goods);
// The stock of a goods or unit row counted in the row's unit: kushulian over the factor, if any.
double StockInRowUnit(const Platform::ClientDataSet& row);
// A quantity of base units counted in the unit of a goods or unit row.
double InRowUnit(const Platform::ClientDataSet& row, double baseUnits);

} // namespace Rules
