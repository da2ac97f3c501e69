#include "backoffice/membership/vipdenji.h"

#include "backoffice/membership/core/levels.h"
#include "backoffice/membership/membercontrols.h"
#include "backoffice/shell/unsavedchanges.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbedits.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm34> vipdenjiRegistration;

} // namespace

TForm34::TForm34(QWidget* parent) : QDialog(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form34"_s);
    setWindowTitle(u"会员等级设置"_s);
    ClientDataSet1 = NewMemberDataSet(this, u"ClientDataSet1"_s, Rules::Providers::kLevels);
    DeclareLevelRecord(*ClientDataSet1);

    DBGrid1 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid1");
    DBGrid1->setDataSet(ClientDataSet1);
    DBGrid1->setMinimumWidth(180);
    auto edit = [this](Platform::DBEdit*& target, const char* name, const QString& field) {
        target = Platform::makeNamed<Platform::DBEdit>(this, name);
        target->setDataField(ClientDataSet1, field);
    };
    edit(DBEdit1, "DBEdit1", u"等级编号"_s);
    edit(DBEdit2, "DBEdit2", u"等级名称"_s);
    edit(DBEdit3, "DBEdit3", u"折扣率"_s);
    edit(DBEdit4, "DBEdit4", u"消费"_s);
    edit(DBEdit5, "DBEdit5", u"积分"_s);
    DBCheckBox1 = Platform::makeNamed<Platform::DBCheckBox>(this, "DBCheckBox1", u"是否积分"_s);
    DBCheckBox1->setDataField(ClientDataSet1, u"是否积分"_s);
    DBCheckBox2 = Platform::makeNamed<Platform::DBCheckBox>(this, "DBCheckBox2", u"是否储值"_s);
    DBCheckBox2->setDataField(ClientDataSet1, u"是否储值"_s);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(u"等级编号:"_s, this), 0, 0);
    boxes->addWidget(DBEdit1, 0, 1, 1, 3);
    boxes->addWidget(new QLabel(u"等级名称:"_s, this), 1, 0);
    boxes->addWidget(DBEdit2, 1, 1, 1, 3);
    boxes->addWidget(new QLabel(u"折扣率:"_s, this), 2, 0);
    boxes->addWidget(DBEdit3, 2, 1);
    boxes->addWidget(new QLabel(u"% 设为零无折扣"_s, this), 2, 2, 1, 2);
    boxes->addWidget(new QLabel(u"每消费"_s, this), 3, 0);
    boxes->addWidget(DBEdit4, 3, 1);
    boxes->addWidget(new QLabel(u"元 积"_s, this), 3, 2);
    boxes->addWidget(DBEdit5, 3, 3);
    boxes->addWidget(new QLabel(u"分"_s, this), 3, 4);
    boxes->addWidget(DBCheckBox1, 4, 1);
    boxes->addWidget(DBCheckBox2, 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    AddBarButton(this, buttons, SpeedButton2, "SpeedButton2", u"保存"_s, &TForm34::SpeedButton2Click);
    AddBarButton(this, buttons, SpeedButton3, "SpeedButton3", u"关闭"_s, &TForm34::SpeedButton3Click);
    boxes->addLayout(buttons, 6, 0, 1, 5);
    boxes->setRowStretch(5, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(boxes);

    // Its own statement, so that its changes name the levels whatever the provider ran last.
    Platform::OpenQuery(*ClientDataSet1, {u"select * from vipdenji"_s, {}});
}

// The levels sent; rows the server refuses stay pending and their reasons are shown. A save that fails as
// a whole stores nothing, and the levels are read again as they are stored. A value being typed is taken
// first: one its field refuses stops the save before it, the other changes kept.
void TForm34::SpeedButton2Click() {
    ClientDataSet1->CheckBrowseMode();
    QString refused;
    try {
        refused = SaveLevels(*ClientDataSet1);
    } catch (const Platform::DataError&) {
        ClientDataSet1->Close();
        ClientDataSet1->Open();
        throw;
    }
    if (!refused.isEmpty())
        Platform::informationBox(refused, u"提示信息!"_s, this);
}

void TForm34::SpeedButton3Click() {
    reject();
}

void TForm34::reject() {
    if (MayCloseOverUnsavedChanges(*ClientDataSet1))
        QDialog::reject();
}

} // namespace Kavrel
