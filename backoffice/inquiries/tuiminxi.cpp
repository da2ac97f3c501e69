/*
 * Registers TForm13, the purchase-return detail list, and tracks each instance so Form13() can
 * return it.
 */
#include "backoffice/inquiries/tuiminxi.h"

#include "backoffice/shell/windowregistry.h"

namespace Kavrel {

static const WindowRegistration<TForm13> tuiminxiRegistration;

TForm13::TForm13() : TradeDetailWindow(TradeDetailKind::PurchaseReturn) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form13"));
}

TForm13* Form13() {
    return WindowRegistry::Current<TForm13>();
}

} // namespace Kavrel
