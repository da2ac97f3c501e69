#pragma once
// PostStockMovement: one Fact_ku call per named line, in goods order, with the bill type (or the type whose
// stock rule the bill follows) as the mode. All stock arithmetic happens in the database.

#include "rules/bills/billdocument.h"
#include "rules/bills/postingrules.h"
#include "rules/bills/postingsql.h"
#include "rules/bills/stocktakebooks.h"

namespace Rules {

// The parameters of the line's Fact_ku call. Quantities go as entered: the base quantity is not cut to a
// whole number. A price adjustment sends the line's new prices instead of price, factor and book quantity.
QList<Platform::Param> stockParams(const BillLine& line, const BillHeader& header, const PostingRule& rule);

// A stock-take's lines move from the book read at the save (StockTakeBooks), not the one they were added
// with; the books come back for the commit to write into the lines.
StockTakeBooks postStockMovement(PostingSql& sql, const BillDocument& bill, const PostingRule& rule);

} // namespace Rules
