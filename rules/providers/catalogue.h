#pragma once
// The data server's providers by what each serves: the one place the clients, the server and the tests
// take a provider's name from. The names on the wire stay the numbered ones the server has always
// answered to ("DataSetProvider5"); a number without a constant here is not served.

#include <QString>

namespace Rules::Providers {

inline const QString kOperators = QStringLiteral("DataSetProvider1");        // chaozhuoyuan
inline const QString kStockIssues = QStringLiteral("DataSetProvider2");      // chuku
inline const QString kSuppliers = QStringLiteral("DataSetProvider3");        // gonyinshan
inline const QString kLoansReturned = QStringLiteral("DataSetProvider4");    // guihuan
inline const QString kGoods = QStringLiteral("DataSetProvider5");            // kuchun
inline const QString kBillLines = QStringLiteral("DataSetProvider6");        // linchu
inline const QString kCustomers = QStringLiteral("DataSetProvider7");        // neibuzenyuan
inline const QString kStockReceipts = QStringLiteral("DataSetProvider8");    // riku
inline const QString kLoanReturnLines = QStringLiteral("DataSetProvider9");  // guiminxi
inline const QString kReturnLines = QStringLiteral("DataSetProvider10");     // tuiminxi
inline const QString kIssueSums = QStringLiteral("DataSetProvider11");       // chuhuizhon
inline const QString kCounters = QStringLiteral("DataSetProvider12");        // baobiao
inline const QString kRights = QStringLiteral("DataSetProvider13");          // qian
inline const QString kWarehouses = QStringLiteral("DataSetProvider14");      // chancu
inline const QString kIncomeLines = QStringLiteral("DataSetProvider15");     // shouri
inline const QString kPaymentLines = QStringLiteral("DataSetProvider16");    // shoukuan
inline const QString kHistory = QStringLiteral("DataSetProvider17");         // shanchaxin
inline const QString kStaff = QStringLiteral("DataSetProvider18");           // yuangon
inline const QString kTrackedPrices = QStringLiteral("DataSetProvider19");   // jiege
inline const QString kDaySums = QStringLiteral("DataSetProvider20");         // kehuchaxin
inline const QString kGoodsRanking = QStringLiteral("DataSetProvider21");    // sppaihang
inline const QString kIncomeTypes = QStringLiteral("DataSetProvider22");     // shouzhileixin
inline const QString kCustomerLedger = QStringLiteral("DataSetProvider23");  // kehumin
inline const QString kSupplierLedger = QStringLiteral("DataSetProvider24");  // gonyinshanmin
inline const QString kBatchEntry = QStringLiteral("DataSetProvider25");      // procedure pilianluri
inline const QString kLevels = QStringLiteral("DataSetProvider26");          // vipdenji
inline const QString kGifts = QStringLiteral("DataSetProvider27");           // liping
inline const QString kCards = QStringLiteral("DataSetProvider28");           // vipcard
inline const QString kJournal = QStringLiteral("DataSetProvider29");         // vipminxi
inline const QString kAnySql = QStringLiteral("DataSetProvider30");          // no table: the client's text
inline const QString kSpecialPrices = QStringLiteral("DataSetProvider31");   // teshan
inline const QString kParkedSales = QStringLiteral("DataSetProvider32");     // kuadan
inline const QString kStock = QStringLiteral("DataSetProvider33");           // procedure Fact_ku
inline const QString kWarehouseStock = QStringLiteral("DataSetProvider34");  // fact_kuchun
inline const QString kOrders = QStringLiteral("DataSetProvider35");          // shanding
inline const QString kColumnSettings = QStringLiteral("DataSetProvider36");  // xianshi
inline const QString kPicture = QStringLiteral("DataSetProvider37");         // tupian
inline const QString kVehicles = QStringLiteral("DataSetProvider38");        // car
inline const QString kRepairItems = QStringLiteral("DataSetProvider39");     // repareitem
inline const QString kDaySummary = QStringLiteral("DataSetProvider40");      // procedure rihui
inline const QString kMonthSummary = QStringLiteral("DataSetProvider41");    // procedure monhui
inline const QString kGoodsUnits = QStringLiteral("DataSetProvider42");      // kuchun, a goods item's units
inline const QString kCustomerSummary = QStringLiteral("DataSetProvider43"); // procedure kehui
inline const QString kSalesmanSummary = QStringLiteral("DataSetProvider44"); // procedure yewuhui
inline const QString kCategorySummary = QStringLiteral("DataSetProvider45"); // procedure liehui
inline const QString kSalesmanCustomers = QStringLiteral("DataSetProvider47"); // procedure yewukehu
inline const QString kPromotions = QStringLiteral("DataSetProvider48");      // kehuchuxiao
inline const QString kPrintHeader = QStringLiteral("DataSetProvider49");     // baobiaotemp

} // namespace Rules::Providers
