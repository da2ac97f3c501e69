/*
 * Builds the income and expense type list window TForm30 over `shouzhileixin`. It has three text
 * columns, no shading or title sorting, and a pick under code 20 that copies 项目名称 into Edit1 of
 * TForm23. The window owns an ItemTypePrintout bound to its dataset, and 打 印 prepares and previews
 * it. Adding or editing opens TForm31.
 */
#include "backoffice/masterdata/lists/shouzhileixin.h"

#include "backoffice/masterdata/lists/itemtypeprintout.h"
#include "backoffice/masterdata/lists/shouzhileixinshuri.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm30> shouzhileixinRegistration;

constexpr int kPickItemType = 20;

} // namespace

MasterListConfig ItemTypeListConfig() {
    MasterListConfig config;
    config.caption = u"收支类型"_s;
    config.provider = Rules::Providers::kIncomeTypes;
    config.table = u"shouzhileixin"_s;
    for (const QString& name : {u"项目编号"_s, u"项目名称"_s, u"备注"_s})
        config.fields << ListField{name, name, Platform::FieldType::Text, 20, 20};
    config.picks = {{kPickItemType, {u"TForm23"_s, {{u"Edit1"_s, u"项目名称"_s}}, {}}}};
    config.rowColor = nullptr; // the types keep the server's order, unshaded
    config.titleSorts = false;
    config.shadeSelected = false;
    return config;
}

TForm30::TForm30(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form30"_s);
    Setup(ItemTypeListConfig());
    // The printout is bound to ClientDataSet1 after Setup and lives as long as the window does.
    m_printout = std::make_unique<ItemTypePrintout>(ClientDataSet1);
}

// Defined here, where ItemTypePrintout is a complete type, because the header only
// forward-declares it for the unique_ptr.
TForm30::~TForm30() = default;

void TForm30::SpeedButton6Click() {
    // Without an installed printer the button does nothing.
    if (!Platform::Report::PrinterInstalled())
        return;
    // Controls are disabled while the report walks the dataset and enabled again whether or not
    // pages came out. The header line is read from the server afresh at each print.
    ClientDataSet1->DisableControls();
    const int pages = m_printout->Prepare(ReadReportHeaderLine(ClientDataSet1->RemoteServer()));
    // A failed layout returns 0, and no preview is shown.
    if (pages > 0)
        m_printout->Report().ShowPreparedReport(this);
    ClientDataSet1->EnableControls();
}

QDialog* TForm30::CreateInputBox(const BoxTarget& target) {
    return new TForm31(target);
}

TForm30* Form30() {
    return WindowRegistry::Current<TForm30>();
}

} // namespace Kavrel
