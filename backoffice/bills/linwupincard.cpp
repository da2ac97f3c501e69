// The member card box: digits only, the card and its level looked up as the number is typed, the card
// checked when the box is left, and the card list opened by the card button.

#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagebox.h"
#include "rules/bills/memberpoints.h"

#include <QKeyEvent>

namespace Kavrel {

using namespace Qt::StringLiterals;

void TForm9::ConnectCard() {
    connect(Edit11, &QLineEdit::textChanged, this, &TForm9::Edit11Change);
    connect(SpeedButton13, &QToolButton::clicked, this, &TForm9::SpeedButton13Click);
    Edit11->installEventFilter(this);
}

// The card as typed, and the level it belongs to; an empty box stands for the till's system card. A card
// that is not found leaves no level behind.
void TForm9::Edit11Change() {
    const QString number = Edit11->text().trimmed();
    Platform::OpenQuery(*ClientDataSet4,
                        number.isEmpty()
                            ? Platform::BoundQuery{u"select * from vipcard where 备注 = ?"_s, {u"系统增加"_s}}
                            : Platform::BoundQuery{u"select * from vipcard where 卡号 = ?"_s, {number}});
    const QString level = ClientDataSet4->IsEmpty()
                              ? QString()
                              : ClientDataSet4->FieldByName(u"卡等级"_s)->AsString().trimmed();
    Platform::OpenQuery(*ClientDataSet5, {u"select * from vipdenji where 等级名称 = ?"_s, {level}});
}

// The card check, on leaving the box or on Enter: an open card brings its customer into the bill.
void TForm9::Edit11Exit() {
    if (Edit11->text().trimmed().isEmpty())
        return;
    if (!ClientDataSet4->Active())
        Edit11Change();
    QString refusal;
    if (ClientDataSet4->IsEmpty()) {
        refusal = Rules::kNoSuchCardMessage;
    } else {
        const QString state = ClientDataSet4->FieldByName(u"卡状态"_s)->AsString().trimmed();
        if (state == u"已开通"_s)
            TakeCardCustomer();
        else
            refusal = Rules::cardStateRefusal(state);
    }
    if (refusal.isEmpty())
        return;
    Platform::informationBox(refusal);
    Edit11->setFocus();
}

// The card's customer becomes the partner, which starts the bill anew; the card stays in it, so that
// the bill earns the card its points.
void TForm9::TakeCardCustomer() {
    const QString card = Edit11->text();
    Edit2->setText(ClientDataSet4->FieldByName(u"对应客户"_s)->AsString());
    Edit11->setText(card);
}

void TForm9::SpeedButton13Click() {
    if (Form1())
        ShowChildByCaption(*Form1(), 128, u"会员卡管理"_s, u"TForm37"_s);
}

// Digits only; Enter checks the card.
bool TForm9::Edit11KeyPress(QKeyEvent& key) {
    if (IsEnter(key)) {
        Edit11Exit();
        return true;
    }
    const QString text = key.text();
    const bool digit = text.size() == 1 && text[0].isDigit();
    return !(digit || key.key() == Qt::Key_Backspace || text.isEmpty());
}

} // namespace Kavrel
