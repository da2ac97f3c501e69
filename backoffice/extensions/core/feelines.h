#pragma once
// The inpatient fee list's two data sets without widgets: the fee lines (declared, calculated, read for
// the totals) and the fee items of `kuchun` they are added from, priced by the automatic price rule.

#include "backoffice/extensions/core/inpatientfees.h"

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Kavrel {

// Declares the fee-line fields on the closed line set, attaches the line calculation (序号, 金额, 自负金额,
// the stock quantity and price) and creates it empty.
void DeclareFeeLines(Platform::ClientDataSet& lines);
// Declares the fee-item fields that the list shows (the stock counted in the item's unit, the sales and
// member prices) and the lines take.
void DeclareFeeItems(Platform::ClientDataSet& items);

// The rule as `tiaojia`'s first row gives it; none when the table is empty.
std::optional<FeeRule> ReadFeeRule(Platform::AppServer* server);

// AddFeeLine: the current fee item into the current line when that line has no code yet, else into a new
// line; quantity 1, priced by the rule; posted. Throws DataError when an automatic item's rule cannot
// price it: the line is then cancelled.
void AddFeeLine(Platform::ClientDataSet& lines, const Platform::ClientDataSet& item,
                const std::optional<FeeRule>& rule);

// Leaving the line grid: a line being edited is posted. An empty set stays empty (no blank line), so that
// an untouched list still counts as empty when it closes or starts anew.
void PostFeeLineOnLeave(Platform::ClientDataSet& lines);

// The totals of every line in the set.
FeeTotals SumFeeLines(Platform::ClientDataSet& lines);

} // namespace Kavrel
