#pragma once
// FormModeTag at the till: the code the main window's Tag carries for the window it opens next, and the
// captions of the sale window's two modes, which are also the bill types that the postings store.

#include <QString>

namespace Tolvin {

enum TillModeTag : int {
    NoMode = 0,            // at start
    SaleMode = 1,          // the sale window rings up a sale; the main window then closes without asking
    ReturnMode = 3,        // the sale window takes a return
    HandoverPending = 888, // the hand-over window is open, or the login after a hand-over has run
    HandoverDone = 999,    // the hand-over was carried out: the next cashier logs in
};

inline const QString kSaleCaption = QStringLiteral("Pos销售");
inline const QString kReturnCaption = QStringLiteral("Pos退货");

} // namespace Tolvin
