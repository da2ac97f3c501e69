/*
 * Registers TForm12, the sales-return trade detail list, so Form12 returns the open one from the
 * window registry.
 */
#include "backoffice/inquiries/guiminxi.h"

#include "backoffice/shell/windowregistry.h"

namespace Kavrel {

static const WindowRegistration<TForm12> guiminxiRegistration;

TForm12::TForm12() : TradeDetailWindow(TradeDetailKind::SaleReturn) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form12"));
}

TForm12* Form12() {
    return WindowRegistry::Current<TForm12>();
}

} // namespace Kavrel
