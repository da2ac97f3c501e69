/*
 * Builds the staff list window TForm26 over `yuangon`. StaffListConfig gives it its columns, a
 * search over 编号 and 姓名, column setup code 904, a printout title, and two pick codes that both
 * hand the chosen staff member to the rights editor. The constructor registers the window, applies
 * the config and reorders the toolbar. 刷 新 reloads the whole table unless changes are pending, and
 * adding or editing opens TForm27.
 */
#include "backoffice/masterdata/lists/zhigong.h"

#include "backoffice/masterdata/lists/zhigongshuri.h"
#include "backoffice/shell/admin/operators.h"
#include "backoffice/shell/admin/qianxian.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

namespace {

const WindowRegistration<TForm26> zhigongRegistration;

QList<ListField> staffFields() {
    // Text columns default to size 20, grid width 0 and visible; the third argument hides a
    // column, as for 工号 and 店名.
    auto text = [](const QString& name, int size = 20, bool visible = true) {
        return ListField{name, name, FieldType::Text, size, 0, visible};
    };
    return {
        text(u"编号"_s),
        text(u"姓名"_s),
        text(u"职务"_s),
        text(u"电话"_s),
        text(u"手机"_s, 11), // a full mobile number, never cut
        text(u"地址"_s, 50),
        text(u"QQ"_s),
        text(u"Email"_s, 25),
        text(u"部门"_s),
        text(u"帮组"_s),
        text(u"工号"_s, 20, false),
        {u"生日"_s, u"生日"_s, FieldType::DateTime, 0, 10},
        text(u"籍贯"_s),
        text(u"学历"_s, 10),
        text(u"身份证号"_s),
        text(u"入职日期"_s),
        text(u"工资帐户"_s, 30),
        {u"底薪"_s, u"底薪"_s, FieldType::Money, 0, 10},
        {u"津贴"_s, u"津贴"_s, FieldType::Money, 0, 10},
        text(u"店名"_s, 20, false),
        text(u"备注"_s, 80),
        {u"是否操作员"_s, u"是否操作员"_s, FieldType::Bool, 0, 0, false},
        {u"是否业务员"_s, u"是否业务员"_s, FieldType::Bool, 0, 0, false},
    };
}

// Targets TForm16 with no fields copied. The callback passes the current row's 姓名 and 编号 to
// StaffPick.
PickAction toRightsEditor() {
    return {u"TForm16"_s, {}, [](QWidget&, Platform::ClientDataSet& list) {
                StaffPick(list.FieldByName(u"姓名"_s)->AsString(), list.FieldByName(u"编号"_s)->AsString());
            }};
}

} // namespace

MasterListConfig StaffListConfig() {
    MasterListConfig config;
    config.caption = u"内部职员"_s;
    config.provider = Rules::Providers::kStaff;
    config.table = u"yuangon"_s;
    config.fields = staffFields();
    config.searchModes = {{u"编号名称"_s, {u"编号"_s, u"姓名"_s}, 0, {}}};
    config.searchLabel = u"查询："_s;
    config.columnSetupCode = 904;
    config.columnTitle = u"内部职员资料表"_s;
    config.printout = {u"内部职员资料表"_s, {}, false};
    // Both operator pick codes share the same action, so back-office and till operators are chosen
    // the same way.
    config.picks = {{kPickBackOfficeOperator, toRightsEditor()}, {kPickTillOperator, toRightsEditor()}};
    config.rowColor = nullptr; // the staff keep the server's order, unshaded
    config.titleSorts = false;
    config.shadeSelected = false;
    return config;
}

TForm26::TForm26(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form26"_s);
    Setup(StaffListConfig());
    // The staff list's toolbar has the search box between the buttons, 刷 新 and 字段设置 after it.
    ArrangeToolbar({SpeedButton1, SpeedButton2, SpeedButton6, SpeedButton3, SpeedButton5, SpeedButton7,
                    SearchLabel, Edit1, SpeedButton4, SpeedButton8});
}

void TForm26::SpeedButton4Click() {
    // With unsent changes, the base handler decides. Without them, the list is reopened on every
    // row of `yuangon`, so any filter from the search box is dropped.
    if (ClientDataSet1->ChangeCount() > 0) {
        MasterListWindow::SpeedButton4Click(); // refuses while deletions wait to be sent
        return;
    }
    Platform::OpenQuery(*ClientDataSet1, {u"select * from yuangon"_s, {}});
}

QDialog* TForm26::CreateInputBox(const BoxTarget& target) {
    return new TForm27(target);
}

TForm26* Form26() {
    return WindowRegistry::Current<TForm26>();
}

} // namespace Kavrel
