/*
 * Implements the income and expense bill as a SettlementWindow of the ItemType family. It only
 * renames the pick button and the number label before running FormCreate last. Its pick button
 * registers the window and opens the income and expense type list through the main window; with no
 * main window it does nothing.
 */
#include "backoffice/settlement/shouri.h"

#include "backoffice/listwindows/pickmode.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"

#include <QLabel>
#include <QToolButton>

namespace Kavrel {

namespace {

const WindowRegistration<TForm23> shouriRegistration;

constexpr int kPickItemType = 20;

} // namespace

TForm23::TForm23() : SettlementWindow(SettlementFamily::ItemType) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form23"));
    SpeedButton9->setText(QStringLiteral("收支类型"));
    Label1->setText(QStringLiteral("单据号："));
    FormCreate();
}

void TForm23::SpeedButton9Click() {
    if (!Form1())
        return;
    WindowRegistry::Track(this); // the list writes into the window Form23 designates
    OpenPickList(*Form1(), kPickItemType, QStringLiteral("收支类型"), QStringLiteral("TForm30"));
}

TForm23* Form23() {
    return WindowRegistry::Current<TForm23>();
}

} // namespace Kavrel
