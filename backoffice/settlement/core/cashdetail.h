#pragma once
// The detail lists of the settlement bills' lines: receipts and payments (shoukuan) and income and
// expenses (shouri), between two days and narrowed by texts that the counterpart and the item contain.
// Unlike the other ranges, the first day is compared bare, so a line dated only with that day is found.

#include "platform/dataset/boundquery.h"

#include <QDate>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

using Platform::BoundQuery;

enum class CashDetailKind {
    ReceiptsPayments, // 收付款明细: shoukuan, counterpart 客户名, item 收款项目
    IncomeExpenses,   // 收支明细: shouri, item 收入项目, no counterpart filter
};

struct CashDetailList {
    QString caption;           // 收付款明细, 收支明细
    QString table;             // shoukuan, shouri
    QString provider;          // DataSetProvider16, DataSetProvider15
    QString itemColumn;        // 收款项目, 收入项目
    QString counterpartColumn; // 客户名; "" : the list has no counterpart filter
    QString printTitle;        // 收付款明细表, 收支明细表
};
const CashDetailList& cashDetailList(CashDetailKind kind);

struct CashDetailSearch {
    QDate first, last;
    QString counterpart; // ignored by the income and expense list
    QString item;        // blanks only count as nothing
};

BoundQuery CashDetailQuery(const CashDetailList& list, const CashDetailSearch& search);

// The calculated field riqi of a fetched line: the day of its 日期, without the time.
void CashDetailCalcFields(Platform::ClientDataSet& line);

} // namespace Kavrel
