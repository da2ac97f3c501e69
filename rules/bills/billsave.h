#pragma once
// The save of a trade bill: the checks in front of it, then numbering, stock, partner ledger, history, day
// sums, member points and the order marks (or, for orders, the order lines), all in one transaction of
// the client's session. Any error undoes the whole bill. The bill window, the till, the settlement bills
// and the inpatient list save through saveBill.

#include "platform/dataset/appserver.h"
#include "rules/bills/billdocument.h"
#include "rules/bills/postingsql.h"

#include <functional>

namespace Rules {

enum class SaveStatus {
    Saved,   // everything stored: the window locks until a new bill
    Stopped, // no partner name, no lines, 保存 disabled or a type that saves nothing: nothing shown
    Refused, // a check failed before anything was sent: show the message and focus the box
    Failed,  // an error on the way: nothing is stored; show the message, enable 保存 again and make the
             // number anew
};

// A transfer (调拔单) into the warehouse it leaves is refused.
inline const QString kSameWarehouseMessage = QStringLiteral("调出仓库和调入仓库不能相同!");

enum class SaveFocus { None, Partner, Card, Discount, TargetWarehouse, Lines };

struct SaveOutcome {
    SaveStatus status = SaveStatus::Stopped;
    QString message; // Refused: shown titled "提示信息" with the information icon; Failed: the error box
    SaveFocus focus = SaveFocus::None;
    // The moment the bill's rows carry (its 录单日期), once the save got as far as posting: after a failure
    // that took the connection with it, the rows of that moment tell whether the commit was stored.
    QDateTime moment;
    // The attempt the save's rows were stored under, once it got as far as posting: after a failure that
    // took the connection with it, its row tells whether the commit was stored.
    QString attempt{};
    // SaveFocus::Lines: the line (0-based, in grid order) and the field of it to correct.
    int line = -1;
    QString field{};
};

// Runs once the checks have passed and before anything is written: the window may ask the clerk a last
// question (false stops the save, nothing written), then disables 保存, posts the line being edited and
// brings the document up to date (lines, totals, amount taken). The checks come first, so that a bill
// refused is never asked about.
using BeforePosting = std::function<bool(BillDocument&)>;

// A window's own postings after the shared ones, in the same transaction. read runs before the save takes
// any row, so that what it needs to know costs no round trip while the rows are held; post sends its
// writes with the bill's, the number stored given as the rows take it (an EarlierValue). An error either
// throws undoes the whole bill as any other.
struct AlsoPost {
    std::function<void(PostingSql&, const BillDocument&)> read;
    std::function<void(PostingSql&, const BillDocument&, const QVariant& billNumber)> post;
};

// On Saved the header carries the number stored, the partner's running number and the new balance, the
// imported order mark is reset, and a stock-take's lines carry the book their stock moved from.
SaveOutcome saveBill(Platform::AppServer& server, BillDocument& bill, bool saveEnabled,
                     const BeforePosting& beforePosting = {}, const AlsoPost& alsoPost = {});

} // namespace Rules
