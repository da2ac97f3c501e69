/*
 * Builds the card list window, a MasterListWindow configured by CardListConfig over a dataset
 * whose fields come from the card record. The constructor declares the fields and formats them
 * with formatCardList before Setup receives the configuration, and it names the column settings'
 * dataset only after Setup. Search passes the search combo's mode and the search box's text to
 * CardSearchQuery and reopens ClientDataSet1 with the result. The event filter sends Enter in the
 * search box either to the grid's pick or to Search, depending on the main window's FormModeTag.
 */
#include "backoffice/membership/huiyuanguanli.h"

#include "backoffice/membership/core/carddelete.h"
#include "backoffice/membership/core/cardsearch.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/messagebox.h"
#include "rules/membership/cardrecord.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

// Registers TForm37 with the window registry at static initialisation; Form37() below returns the
// instance it tracks.
const WindowRegistration<TForm37> huiyuanguanliRegistration;

// Mode tag the main window carries when the list is opened as the card picker; the picks entry of
// CardListConfig and eventFilter both key on it.
constexpr int kGuanliCardPick = 128;
// Code handed to ShowChildByCaption when 编  辑 opens the registration window.
constexpr int kGuanliEditCode = 55;

// The columns shown until the column settings say otherwise, in this order before the hidden ones.
const QStringList kCardListShown{
    u"卡号"_s,     u"名称"_s,     u"制卡日期"_s, u"生效日期"_s, u"失效日期"_s, u"卡状态"_s, u"卡等级"_s,
    u"折扣率"_s,   u"当前积分"_s, u"发卡金额"_s, u"电话"_s,     u"手机"_s,     u"邮编"_s,   u"户口所在地"_s,
    u"Email"_s,    u"QQ"_s,       u"身高"_s,     u"体重"_s,     u"婚姻状况"_s, u"民族"_s,   u"收入水平"_s,
    u"是否折扣"_s, u"是否储值"_s, u"是否积分"_s, u"操作员"_s,   u"性别"_s,     u"生日"_s,   u"联系地址"_s};

// Hides every field whose name is not in kCardListShown and gives each date-time field the short
// date format, then sets the flags and the balance and points formats. Both FieldByName calls need
// those fields to exist already, so this must run after DeclareCardRecord. 当前余额 is not in the
// shown list, so its format matters only once the column settings show it.
void formatCardList(Platform::ClientDataSet& cards) {
    for (Platform::Field* field : cards.Fields()) {
        field->Visible = kCardListShown.contains(field->FieldName());
        if (field->DataType() == Platform::FieldType::DateTime)
            field->DisplayFormat = Platform::kShortDateFormat;
    }
    Rules::ShowCardFlags(cards);
    cards.FieldByName(u"当前余额"_s)->DisplayFormat = u"0.00"_s;
    cards.FieldByName(u"当前积分"_s)->DisplayFormat = u"0"_s;
}

} // namespace

// Cards have no add (adds is false), and deletions go through CardRowDeleteStep. The single pick,
// under kGuanliCardPick, copies 卡号 into TForm9's Edit11.
MasterListConfig CardListConfig() {
    MasterListConfig config;
    config.caption = u"会员卡管理"_s;
    config.provider = Rules::Providers::kCards;
    config.table = u"vipcard"_s;
    config.searchModes = CardSearchModes();
    config.columnSetupCode = 937;
    config.columnTitle = u"会员卡管理"_s;
    config.printout = {u"会员卡管理"_s, {u"发卡金额"_s}, false};
    config.picks = {{kGuanliCardPick, {u"TForm9"_s, {{u"Edit11"_s, u"卡号"_s}}, {}}}};
    config.titleSorts = false;
    config.rowColor = nullptr;
    config.enterOnGridPicks = true;
    config.adds = false;
    config.deleteStep = CardRowDeleteStep;
    return config;
}

TForm37::TForm37(QWidget* parent) : MasterListWindow(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form37"_s);
    // The card record is declared here rather than from the configuration: the list shows all of it.
    Rules::DeclareCardRecord(*ClientDataSet1);
    formatCardList(*ClientDataSet1);
    SpeedButton1->setText(u"查询"_s);
    ArrangeToolbar({SpeedButton1, SpeedButton2, SpeedButton6, SpeedButton3, SpeedButton5, SpeedButton7,
                    SpeedButton4, SpeedButton8});
    Setup(CardListConfig());
    Columns()->SettingsDataSet()->setObjectName(u"ClientDataSet3"_s); // the column settings' rows
}

// An empty string when the dataset is closed or has no rows, so 卡号 is never read from a missing
// record; otherwise the current row's card number as text.
QString TForm37::CurrentCardNumber() const {
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty())
        return {};
    return ClientDataSet1->FieldByName(u"卡号"_s)->AsString();
}

// Both 查询 and Enter in the search box reopen the dataset on this statement, built from the chosen
// search mode and the typed text.
void TForm37::Search() {
    Platform::OpenQuery(*ClientDataSet1, CardSearchQuery(ComboBox1->currentText(), Edit1->text()));
}

void TForm37::SpeedButton1Click() {
    Search();
}

void TForm37::SpeedButton2Click() {
    if (Form1())
        ShowChildByCaption(*Form1(), kGuanliEditCode, u"会员登记"_s, u"TForm36"_s);
}

// CheckBrowseMode first posts a row still being edited, so its change is counted too. While any
// change is pending (ChangeCount above zero), the reload is refused with a message, so Reload runs
// only on a dataset with nothing pending.
void TForm37::SpeedButton4Click() {
    ClientDataSet1->CheckBrowseMode();
    if (ClientDataSet1->ChangeCount() > 0)
        Platform::informationBox(u"请先保存数据后再刷新。"_s);
    else
        Reload();
}

// Enter in the search box picks under the card pick and searches otherwise.
bool TForm37::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in Edit1 are handled here; every other event goes to the base class filter.
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A FormModeTag of kGuanliCardPick means the list was opened as the picker, so Enter
            // acts as a grid double-click; otherwise Enter searches.
            if (Form1() && Form1()->FormModeTag == kGuanliCardPick)
                DBGrid1DblClick();
            else
                Search();
            // Returning true consumes the key, so neither the line edit nor the base class filter
            // sees it.
            return true;
        }
    }
    return MasterListWindow::eventFilter(watched, event);
}

TForm37* Form37() {
    return WindowRegistry::Current<TForm37>();
}

} // namespace Kavrel
