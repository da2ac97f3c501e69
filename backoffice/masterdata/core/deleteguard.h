#pragma once
// What 删 除 shows before a list's current row goes. A row that takes nothing else with it gets the generic
// question. A customer or supplier whose 累计结欠 is not 0, and goods with stock in any warehouse, take
// their balance or their stock rows along: the question names what would go. The retail customer is never
// deleted: the till books every sale without a card to it by its name, and without it nothing can be sold.

#include <QList>
#include <QString>

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Kavrel {

inline const QString kDeleteQuestion = QStringLiteral("确实要删除此记录吗?");
inline const QString kRetailCustomerNotDeleted = QStringLiteral("零售客户是前台销售使用的客户，不能删除!");

struct DeleteStep {
    bool refused = false; // the text is shown and nothing is deleted
    QString text;         // the refusal, or the yes/no question (否 is its default)
};

enum class PartnerKind { Customer, Supplier };

// A customer or supplier by name, with its 累计结欠.
DeleteStep PartnerDeleteStep(PartnerKind kind, const QString& name, double owed);

// A stock row of `fact_kuchun`; an empty warehouse is the row of all warehouses together.
struct StockRow {
    QString warehouse;
    double quantity = 0;
};

// A goods item by name, with its unit, the stock of its goods row and its stock rows. The stock named is
// the goods row's, or where that is 0, the first stock row's that is not.
DeleteStep GoodsDeleteStep(const QString& name, const QString& unit, double stock,
                           const QList<StockRow>& rows);

// The steps of the lists' current rows: the customer list (姓名, F5), the supplier list (供应商名称, F5) and
// the goods list (名称, 单位, kushulian, and the name's stock rows, read from the server: throws DataError
// when it cannot answer).
DeleteStep CustomerRowDeleteStep(Platform::ClientDataSet& customers);
DeleteStep SupplierRowDeleteStep(Platform::ClientDataSet& suppliers);
DeleteStep GoodsRowDeleteStep(Platform::ClientDataSet& goods);

// The stock rows of a goods name.
QList<StockRow> ReadStockRows(Platform::AppServer* server, const QString& name);

} // namespace Kavrel
