/*
 * Builds the birthday reminder on MemberQueryWindow. It declares the card record showing
 * kShenriShown, formats the flags and the birthday, and sets the default range before Start runs
 * the first query. 查询 reopens the dataset on BirthdayQuery for the dates of the two pickers.
 */
#include "backoffice/membership/shenri.h"

#include "backoffice/membership/core/birthdays.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "rules/membership/cardrecord.h"

#include <QDateTimeEdit>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm43> shenriRegistration;

// The columns shown, in this order, until the column settings say otherwise.
const QStringList kShenriShown{u"卡号"_s,     u"生日"_s,     u"持有人"_s,   u"电话"_s,     u"手机"_s,
                               u"名称"_s,     u"制卡日期"_s, u"生效日期"_s, u"失效日期"_s, u"卡状态"_s,
                               u"卡等级"_s,   u"折扣率"_s,   u"发卡金额"_s, u"是否折扣"_s, u"是否储值"_s,
                               u"是否积分"_s, u"操作员"_s,   u"性别"_s,     u"联系地址"_s};

} // namespace

TForm43::TForm43(QWidget* parent)
    : MemberQueryWindow({u"会员生日提示"_s,
                         Rules::Providers::kCards,
                         943,
                         u"会员生日提示"_s,
                         BirthdayColumnAliases(),
                         {u"会员生日提示"_s, {u"发卡金额"_s}, false}},
                        parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form43"_s);
    // The fields must exist before the FieldByName calls below and before Start queries.
    Rules::DeclareCardRecordShowing(*ClientDataSet1, kShenriShown);
    Platform::ClientDataSet& cards = *ClientDataSet1;
    Rules::ShowCardFlags(cards);
    cards.FieldByName(u"生日"_s)->DisplayFormat = Platform::kShortDateFormat;
    // Only the column title changes; code still finds the field as 持有人.
    cards.FieldByName(u"持有人"_s)->DisplayLabel = u"持卡人"_s;
    // The first picker already shows today, so the first query covers today and the three days
    // after it.
    DateTimePicker2->setDate(QDate::currentDate().addDays(3));
    Start();
}

void TForm43::SpeedButton4Click() {
    Platform::OpenQuery(*ClientDataSet1, BirthdayQuery(DateTimePicker1->date(), DateTimePicker2->date()));
}

TForm43* Form43() {
    return WindowRegistry::Current<TForm43>();
}

} // namespace Kavrel
