/*
 * Builds the warehouse list window TForm21 over the `chancu` table. WarehouseListConfig gives it
 * four text columns, no row colour, no title sorting and no selection shading, and the constructor
 * passes that config to Setup. The window registers with WindowRegistry, opens at normal size and
 * centres its MDI sub-window on the first show that finds it in an area. Adding or editing opens
 * TForm22.
 */
#include "backoffice/masterdata/lists/chancu.h"

#include "backoffice/masterdata/lists/chancushuri.h"
#include "backoffice/shell/windowregistry.h"
#include "rules/providers/catalogue.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm21> chancuRegistration;

} // namespace

MasterListConfig WarehouseListConfig() {
    MasterListConfig config;
    config.caption = u"仓库资料"_s;
    config.provider = Rules::Providers::kWarehouses;
    config.table = u"chancu"_s;
    for (const QString& name : {u"仓库编号"_s, u"仓库名称"_s, u"地址"_s, u"备注"_s})
        config.fields << ListField{name, name, Platform::FieldType::Text, 50, 20};
    config.rowColor = nullptr; // the warehouses keep the server's order, unshaded
    config.titleSorts = false;
    config.shadeSelected = false;
    return config;
}

TForm21::TForm21(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form21"_s);
    Setup(WarehouseListConfig());
    setWindowState(Qt::WindowNoState);
}

void TForm21::SpeedButton6Click() {
    // The warehouse list's 打 印 has no action.
}

void TForm21::showEvent(QShowEvent* event) {
    MasterListWindow::showEvent(event);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // While the window is not yet a sub-window inside an MDI area, m_placed stays false, so a
    // later show still centres it. Once it has been placed, further shows leave the position the
    // user chose.
    if (m_placed || !sub || !sub->mdiArea())
        return;
    m_placed = true;
    QRect frame = sub->geometry();
    // Example: a 1000×600 viewport has centre (499,299), so a 400×300 frame moves to top-left
    // (300,150).
    frame.moveCenter(sub->mdiArea()->viewport()->rect().center());
    sub->move(frame.topLeft());
}

QDialog* TForm21::CreateInputBox(const BoxTarget& target) {
    return new TForm22(target);
}

TForm21* Form21() {
    return WindowRegistry::Current<TForm21>();
}

} // namespace Kavrel
