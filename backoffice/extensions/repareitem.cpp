/*
 * Registers TForm57 with the window registry and builds it from a master-list configuration for
 * `repareitem`. Six search modes are given, none bound to a column. The printout is left empty,
 * and closing asks nothing. Search reads the table only while ClientDataSet1 is inactive, so the
 * rows are fetched once. Input boxes are TForm58.
 */
#include "backoffice/extensions/repareitem.h"

#include "backoffice/extensions/repareitemshuri.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"

#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm57> repairItemRegistration;

} // namespace

MasterListConfig RepairItemListConfig() {
    // The static sort state is shared by every configuration this function returns, so the sort
    // outlives any one window.
    static const auto sortState = std::make_shared<SortState>();
    MasterListConfig config;
    config.caption = u"维修项目"_s;
    config.provider = Rules::Providers::kRepairItems;
    config.table = u"repareitem"_s;
    // The selector's items name no column: the list is the table whatever is typed.
    for (const QString& item : {u"名称编号"_s, u"类别"_s, u"品牌名"_s, u"拼音码"_s, u"供应商"_s, u"厂商"_s})
        config.searchModes.append({item, {}});
    config.printout = {QString(), {}, false, {}, 200, false};
    config.sortState = sortState;
    config.addMenu = true;
    config.titleSorts = false;
    config.rowColor = nullptr;
    config.asksBeforeClose = false;
    return config;
}

TForm57::TForm57(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form57"_s);
    Setup(RepairItemListConfig());
    SpeedButton8->show();
    // SpeedButton8 is shown, but every clicked connection it has to this window is removed, so
    // pressing it does nothing.
    disconnect(SpeedButton8, &QToolButton::clicked, this, nullptr);
}

void TForm57::Search() {
    // Once the dataset is active, later searches return without reading again.
    if (!ClientDataSet1->Active())
        MasterListWindow::Search();
}

QDialog* TForm57::CreateInputBox(const BoxTarget& target) {
    return new TForm58(target);
}

TForm57* Form57() {
    return WindowRegistry::Current<TForm57>();
}

} // namespace Kavrel
