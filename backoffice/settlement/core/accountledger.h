#pragma once
// A partner's account statement: the ledger rows (kehumin for a customer, gonyinshanmin for a supplier)
// of one bill number, or of one partner between two days. Values always travel bound.

#include "platform/dataset/boundquery.h"
#include "rules/bills/postingrules.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace Kavrel {

using Platform::BoundQuery;

struct AccountLedger {
    Rules::PartnerLedger kind = Rules::PartnerLedger::Customer; // Customer or Supplier
    QString caption;         // 客户明细, 供应商明细: the window's caption and its mode
    int modeCode = 0;        // FormModeTag of the menu item: 39, 40
    QString table;           // kehumin, gonyinshanmin
    QString provider;        // DataSetProvider23, DataSetProvider24
    QString nameColumn;      // 客户名称, 供应商名称
    QString printTitle;      // 客户明细表, 供应商明细表
    QStringList moneyTitles; // column titles printed "0.00"
    int pickCode = 0;        // 322, 321
    QString listCaption;     // the partner list: 客户资料, 供应商资料
    QString listClass;       // TForm5, TForm3
};

const AccountLedger& accountLedger(Rules::PartnerLedger kind);
// The supplier ledger for the menu's code 40, the customer ledger for any other code.
const AccountLedger& accountLedgerByCode(int modeCode);

struct LedgerSearch {
    QString name;       // as typed: compared exactly
    QString billNumber; // as typed
    QDate first, last;  // the range of days for a name
};

// 查询: a bill number (any text but the empty one, blanks included) wins over name and range; otherwise a
// name lists its rows from the first day's start to the last day's end; with neither (blanks count as
// nothing) no row is listed.
BoundQuery LedgerSearchQuery(const AccountLedger& ledger, const LedgerSearch& search);
// Every row of the partner of that exact name, whatever its date.
BoundQuery LedgerNameQuery(const AccountLedger& ledger, const QString& name);
// The day of a ledger row's 日期 ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"); none when it reads as no date.
std::optional<QDate> LedgerDay(const QString& dateText);

// The days a partner's rows span, from the earliest to the latest whatever the order they come in: a bill
// dated back is posted after later ones. None without rows; throws DataError naming a 日期 that reads as
// no date.
struct LedgerDays {
    QDate first, last;
};
std::optional<LedgerDays> LedgerSpan(const QStringList& dateTexts);

} // namespace Kavrel
