#pragma once
// A stock-take's book as the save reads it. The line took its 帐面数量 when it was added, maybe hours
// before the save, while the till kept selling: posting count − that book would take every sale since off
// a second time. The save reads each counted goods' stock where its posting stands among the writes, through
// Fact_ku's "zhangmian", which holds the goods row before it reads, so that no sale comes between the read
// and the posting; the stock then ends at the count, and the lines show the book it moved from.

#include "rules/bills/billdocument.h"
#include "rules/bills/postingsql.h"

namespace Rules {

class StockTakeBooks {
public:
    // The stock of the goods of `lines` (indices into the bill's lines, one goods, its first line first) in
    // the bill's warehouse (the goods' own stock without one), read on the server with its goods row held;
    // returns the first line's book in its unit, to send as its book.
    QVariant read(PostingSql& sql, const BillHeader& header, const QList<BillLine>& billLines,
                  const QList<int>& lines);
    // After the commit: each counted line's 帐面数量, the stock read, in the line's unit.
    void store(const Platform::AppServer& server, QList<BillLine>& billLines) const;

private:
    struct Read {
        LaterRow row; // the stock in base units, and in the first line's unit
        QList<int> lines;
    };
    QList<Read> m_reads;
};

} // namespace Rules
