/*
 * Registers TForm10, the purchase trade detail list, so Form10 returns the open one from the
 * window registry.
 */
#include "backoffice/inquiries/gonchaxing.h"

#include "backoffice/shell/windowregistry.h"

namespace Kavrel {

static const WindowRegistration<TForm10> gonchaxingRegistration;

TForm10::TForm10() : TradeDetailWindow(TradeDetailKind::Purchase) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form10"));
}

TForm10* Form10() {
    return WindowRegistry::Current<TForm10>();
}

} // namespace Kavrel
