/*
 * Decides, before a row is deleted, whether the deletion is refused or what question the user is
 * asked. The row helpers read a list's current row and pass its name and balance or stock to
 * PartnerDeleteStep or GoodsDeleteStep. The goods helper first reads the item's stock rows from
 * the server. Balances and stock count as nothing when they round to 0.00.
 */
#include "backoffice/masterdata/core/deleteguard.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/decimalround.h"
#include "platform/dataset/formatfloat.h"
#include "rules/membership/retailcustomer.h"
#include "rules/providers/catalogue.h"

#include <algorithm>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

// Stored figures carry more decimals than are shown: what rounds to 0.00 is nothing to lose.
bool isNothing(double value) {
    // A stored 0.0001, for example, counts as nothing.
    return Platform::roundCents(value) == 0;
}

} // namespace

DeleteStep PartnerDeleteStep(PartnerKind kind, const QString& name, double owed) {
    const QString trimmed = name.trimmed();
    // The retail test comes before the balance, so that customer is refused whatever it owes. Only
    // customers are tested; a supplier of that name is treated like any other.
    if (kind == PartnerKind::Customer && trimmed == Rules::kRetailCustomer)
        return {true, kRetailCustomerNotDeleted};
    if (isNothing(owed))
        return {false, kDeleteQuestion};
    const QString who = kind == PartnerKind::Customer ? u"客户"_s : u"供应商"_s;
    // A negative balance is money paid ahead: the column's own word names it without a sign to puzzle over.
    const QString balance = owed > 0 ? u"尚有欠款"_s : u"累计结欠"_s;
    // For example, customer A owing 12.5 gives 客户“A”尚有欠款 12.50 元, and owing -3 gives 累计结欠 -3.00.
    return {false, u"%1“%2”%3 %4 元，删除后欠款记录也将删除。确实要删除吗?"_s.arg(
                       who, trimmed, balance, Platform::formatFloat(u"0.00"_s, owed))};
}

DeleteStep GoodsDeleteStep(const QString& name, const QString& unit, double stock,
                           const QList<StockRow>& rows) {
    QString place;
    // Only when the goods row's own stock is nothing does the first stock row holding something
    // give the quantity and its warehouse.
    if (isNothing(stock)) {
        const auto held = std::find_if(rows.cbegin(), rows.cend(),
                                       [](const StockRow& row) { return !isNothing(row.quantity); });
        if (held == rows.cend())
            return {false, kDeleteQuestion};
        stock = held->quantity;
        // A blank warehouse is the row of all warehouses together, so no place is named.
        if (!held->warehouse.trimmed().isEmpty())
            place = u"在仓库“%1”"_s.arg(held->warehouse.trimmed());
    }
    // The 0.## format drops trailing zeros: 3.50 shows as 3.5 and 2.00 as 2.
    return {false, u"商品“%1”%2尚有库存 %3%4，删除后库存也将删除。确实要删除吗?"_s.arg(
                       name.trimmed(), place, Platform::formatFloat(u"0.##"_s, stock), unit.trimmed())};
}

DeleteStep CustomerRowDeleteStep(Platform::ClientDataSet& customers) {
    return PartnerDeleteStep(PartnerKind::Customer, customers.FieldByName(u"姓名"_s)->AsString(),
                             customers.FieldByName(u"F5"_s)->AsFloat());
}

DeleteStep SupplierRowDeleteStep(Platform::ClientDataSet& suppliers) {
    return PartnerDeleteStep(PartnerKind::Supplier, suppliers.FieldByName(u"供应商名称"_s)->AsString(),
                             suppliers.FieldByName(u"F5"_s)->AsFloat());
}

DeleteStep GoodsRowDeleteStep(Platform::ClientDataSet& goods) {
    const QString name = goods.FieldByName(u"名称"_s)->AsString();
    // The stock rows are read from the server even when kushulian alone would settle the question.
    return GoodsDeleteStep(name, goods.FieldByName(u"单位"_s)->AsString(),
                           goods.FieldByName(u"kushulian"_s)->AsFloat(),
                           ReadStockRows(goods.RemoteServer(), name));
}

QList<StockRow> ReadStockRows(Platform::AppServer* server, const QString& name) {
    Platform::ClientDataSet rows;
    rows.SetRemoteServer(server);
    rows.ProviderName = Rules::Providers::kWarehouseStock;
    // The name is bound as a value, untrimmed, as the list holds it.
    Platform::OpenQuery(rows, {u"select 仓库, 库存数量 from fact_kuchun where 名称 = ?"_s, {name}});
    QList<StockRow> result;
    for (rows.First(); !rows.Eof(); rows.Next())
        result.append({rows.FieldByName(u"仓库"_s)->AsString(), rows.FieldByName(u"库存数量"_s)->AsFloat()});
    return result;
}

} // namespace Kavrel
