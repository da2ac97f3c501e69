/*
 * Registers the sale trade detail list with the window registry, and tracks each new window so
 * that Form11 can find the open one.
 */
#include "backoffice/inquiries/chukuminxi.h"

#include "backoffice/shell/windowregistry.h"

#include <QLineEdit>

namespace Kavrel {

static const WindowRegistration<TForm11> chukuminxiRegistration;

TForm11::TForm11() : TradeDetailWindow(TradeDetailKind::Sale) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form11"));
    Edit1->setFocus();
}

TForm11* Form11() {
    return WindowRegistry::Current<TForm11>();
}

} // namespace Kavrel
