/*
 * Builds, once per process, the fixed list of data module providers and finds a provider by name.
 * Each entry pairs a provider name with a numbered dataset name and either its query text or its
 * stored procedure name. A lookup tries the exact spelling first, then the case-folded name, and
 * each thread remembers the last name it found.
 */
#include "svr/module/catalogue.h"

#include "rules/providers/catalogue.h"

#include <QHash>

namespace Sedran {

namespace {

using namespace Rules::Providers;

// Gives, for example, query(kGoods, 5, ...) the dataset "ADOQuery5" with that text and an empty
// procedure, so isProcedure() is false for it.
ProviderDef query(const QString& provider, int query, const char* sql) {
    return {provider, QStringLiteral("ADOQuery%1").arg(query), QString::fromUtf8(sql), QString()};
}

// Gives, for example, procedure 2 the dataset "ADOStoredProc2" with empty query text; the
// procedure name is never empty here, so isProcedure() is true.
ProviderDef procedure(const QString& provider, int proc, const char* name) {
    return {provider, QStringLiteral("ADOStoredProc%1").arg(proc), QString(), QString::fromUtf8(name)};
}

// Query and procedure numbers count separately. Where two names match exactly or after case
// folding, the earlier entry in this list is the one found.
QList<ProviderDef> build() {
    return {
        query(kOperators, 1, "select * from chaozhuoyuan"),
        query(kStockIssues, 2, "select * from chuku"),
        query(kSuppliers, 3, "select * from gonyinshan"),
        query(kLoansReturned, 4, "select * from guihuan"),
        query(kGoods, 5, "select * from kuchun"),
        query(kBillLines, 6, "select * from linchu"),
        query(kCustomers, 7, "Select * from neibuzenyuan"),
        query(kStockReceipts, 8, "Select * from riku"),
        query(kLoanReturnLines, 9, "Select * from guiminxi"),
        query(kReturnLines, 10, "Select * from tuiminxi"),
        query(kIssueSums, 11, "Select * from chuhuizhon"),
        query(kCounters, 12, "Select * from baobiao"),
        query(kRights, 13, "Select * from qian"),
        query(kWarehouses, 14, "Select * from chancu"),
        query(kIncomeLines, 15, "Select * from shouri"),
        query(kPaymentLines, 16, "Select * from shoukuan"),
        query(kHistory, 17, "Select * from shanchaxin"),
        query(kStaff, 18, "Select * from yuangon"),
        query(kTrackedPrices, 19, "select * from jiege"),
        query(kDaySums, 20, "select * from kehuchaxin"),
        query(kGoodsRanking, 21, "select * from sppaihang"),
        query(kIncomeTypes, 22, "select * from shouzhileixin"),
        query(kCustomerLedger, 23, "select * from kehumin"),
        query(kSupplierLedger, 24, "select * from gonyinshanmin"),
        procedure(kBatchEntry, 1, "pilianluri;1"),
        query(kLevels, 25, "select * from vipdenji"),
        query(kGifts, 26, "select * from liping"),
        query(kCards, 27, "select * from vipcard"),
        query(kJournal, 28, "select * from vipminxi"),
        query(kAnySql, 29, ""),
        query(kSpecialPrices, 30, "select * from teshan"),
        query(kParkedSales, 31, "select * from kuadan"),
        procedure(kStock, 2, "Fact_ku;1"),
        query(kWarehouseStock, 32, "select * from fact_kuchun"),
        query(kOrders, 33, "select * from shanding"),
        query(kColumnSettings, 34, "select * from xianshi"),
        query(kPicture, 35, "select * from tupian"),
        query(kVehicles, 36, "select * from car"),
        query(kRepairItems, 37, "select * from repareitem"),
        procedure(kDaySummary, 3, "rihui;1"),
        procedure(kMonthSummary, 4, "monhui;1"),
        query(kGoodsUnits, 38, "select * from kuchun"),
        procedure(kCustomerSummary, 5, "kehui;1"),
        procedure(kSalesmanSummary, 6, "yewuhui;1"),
        procedure(kCategorySummary, 7, "liehui;1"),
        procedure(kSalesmanCustomers, 8, "yewukehu;1"),
        query(kPromotions, 40, "select * from kehuchuxiao"),
        query(kPrintHeader, 41, "select * from baobiaotemp"),
    };
}

} // namespace

// Built on the first call as a function-local static, whose initialisation C++ makes thread-safe;
// pointers into it stay valid for the whole process.
const QList<ProviderDef>& providerCatalogue() {
    static const QList<ProviderDef> catalogue = build();
    return catalogue;
}

// Every request names its provider: looked up by hash, the first of two names that differ only in case.
const ProviderDef* findProvider(const QString& name) {
    // Each request names its provider: as the catalogue spells it, it is found without folding the name.
    static const auto [bySpelling, byName] = [] {
        // Both maps point into the catalogue, not at copies, so findProvider can hand those
        // pointers out.
        QHash<QString, const ProviderDef*> spellings, names;
        // Walks from the end because insert overwrites, which leaves each key pointing at its
        // earliest entry.
        for (auto p = providerCatalogue().crbegin(); p != providerCatalogue().crend(); ++p) {
            spellings.insert(p->name, &*p);
            names.insert(p->name.toCaseFolded(), &*p);
        }
        return std::pair{spellings, names};
    }();
    // A save names one provider for many requests in a row: the last one found is compared first.
    thread_local QString lastName;
    // Per thread, so no lock is needed. Only a found name is remembered, so a name that misses
    // goes through both hash lookups on every call.
    thread_local const ProviderDef* last = nullptr;
    if (last && name == lastName)
        return last;
    // An exact match needs no case folding; "datasetprovider5" misses here and is found through
    // the folded map.
    const ProviderDef* found = bySpelling.value(name);
    if (!found)
        found = byName.value(name.toCaseFolded());
    if (found) {
        lastName = name;
        last = found;
    }
    return found;
}

} // namespace Sedran
