/*
 * Builds the vehicle list window on the shared MasterListWindow. CarListConfig turns the car
 * column table into list fields, the six search modes, a printout over the date columns and a pick
 * setup, and the constructor hands that config to Setup before adding the picture pane. Search
 * builds its statement from the selector text and the search box. A right-click on a row shows
 * that row's 图片路径 in the pane, and the entry box is the vehicle input box TForm56. Form55 returns
 * the window the registry holds now.
 */
#include "backoffice/extensions/car.h"

#include "backoffice/extensions/carshuri.h"
#include "backoffice/extensions/core/carrecord.h"
#include "backoffice/masterdata/goods/picturepane.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSplitter>

namespace Kavrel {

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

// A namespace-scope object, so it is built during static initialization, before any window exists.
const WindowRegistration<TForm55> carRegistration;

// Fields keep the column order. Date-time columns alone get 10 and the short date format; every
// other column gets 0 and an empty format.
QList<ListField> carFields() {
    QList<ListField> fields;
    for (const CarColumn& column : CarColumns()) {
        const bool date = column.type == FieldType::DateTime;
        fields.append({column.name,
                       {},
                       column.type,
                       column.size,
                       date ? 10 : 0,
                       true,
                       date ? Platform::kShortDateFormat : QString()});
    }
    return fields;
}

} // namespace

MasterListConfig CarListConfig() {
    // A function-local static, created on the first call: every config this function returns
    // shares this one SortState.
    static const auto sortState = std::make_shared<SortState>();
    MasterListConfig config;
    config.caption = u"车辆资料"_s;
    config.provider = Rules::Providers::kVehicles;
    config.table = kCarTable;
    config.fields = carFields();
    config.searchModes = CarSearchModes();
    config.unknownMode = UnknownMode::LastStatement;
    config.searchOnModeChange = true;
    config.columnSetupCode = 955;
    config.columnTitle = u"车辆资料表"_s;
    config.printout = {u"车辆资料表"_s, {}, false, CarDateColumns(), 600};
    // Under pick mode 120 the current row's 车主 goes to TForm9's Edit2 and its 车牌号码 to Edit10.
    config.picks = {{120, {u"TForm9"_s, {{u"Edit2"_s, u"车主"_s}, {u"Edit10"_s, u"车牌号码"_s}}, {}}}};
    config.sortState = sortState;
    config.addMenu = true;
    config.enterOnGridPicks = true;
    return config;
}

TForm55::TForm55(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form55"_s);
    Setup(CarListConfig());

    ScrollBox1 = PlacePicturePane(*this, [this] { Button3Click(); });
    // The splitter is read back as the pane's parent. qobject_cast gives null if that parent is
    // not a QSplitter.
    Splitter1 = qobject_cast<QSplitter*>(ScrollBox1->parentWidget());
    Image1 = ScrollBox1->Image1;
    Label1 = ScrollBox1->Label1;
}

TForm55::~TForm55() = default;

void TForm55::Search() {
    RunSearch(CarSearchQuery(ComboBox1->currentText(), Edit1->text()));
}

void TForm55::SpeedButton4Click() {
    // Only a DataError from Reload is caught; any other exception still propagates.
    try {
        Reload();
    } catch (const DataError&) {
        // the list keeps what it showed
    }
}

void TForm55::Button3Click() {
    // With the dataset closed there is no row to read 图片路径 from, so nothing is shown.
    if (ClientDataSet1->Active())
        ScrollBox1->ShowPath(ClientDataSet1->FieldByName(u"图片路径"_s)->AsString());
}

QDialog* TForm55::CreateInputBox(const BoxTarget& target) {
    return new TForm56(target);
}

TForm55* Form55() {
    return WindowRegistry::Current<TForm55>();
}

} // namespace Kavrel
