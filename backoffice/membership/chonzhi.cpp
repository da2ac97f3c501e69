/*
 * The modal recharge dialog. Each change to the card number re-queries ClientDataSet1. Leaving the
 * card box by hand, or pressing Enter in it, runs the card check and copies the card's columns
 * into the display boxes. Leaving the amount box fills the after-balance. 确定 first settles any
 * earlier attempt whose outcome was lost, checks the card again and stores the recharge. If the
 * store throws DataError, the attempt is recorded in m_attempts and rethrown. done() settles the
 * same way before the dialog closes.
 */
#include "backoffice/membership/chonzhi.h"

#include "backoffice/membership/membercontrols.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "forms/dialogform.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/bills/postingvalues.h"
#include "rules/membership/cardrecord.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace {

const WindowRegistration<TForm39> chonzhiRegistration;

// The card's boxes and the columns they show once the card passes its check.
struct ChonzhiCardBox {
    // A pointer to member, so one table can fill the boxes of whichever dialog runs it.
    QLineEdit* TForm39::*box;
    const char16_t* column;
};

// The 充值前金额 box (Edit6) takes the card's 当前余额, so the before-balance is the card's stored balance.
const ChonzhiCardBox kChonzhiCardBoxes[] = {
    {&TForm39::Edit2, u"持有人"},   {&TForm39::Edit3, u"卡等级"},    {&TForm39::Edit4, u"电话"},
    {&TForm39::Edit10, u"手机"},    {&TForm39::Edit11, u"联系地址"}, {&TForm39::Edit5, u"发卡金额"},
    {&TForm39::Edit6, u"当前余额"},
};

// A box left by the person, not by a message box or a pop-up taking the focus for a moment.
bool chonzhiLeftByHand(const QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // A focus change caused by a window switch or a pop-up, including the check's own message box,
    // does not count. Without this the check would run again while its own message is showing.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TForm39::TForm39(QWidget* parent) : QDialog(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form39"_s);
    setWindowTitle(u"会员卡充值"_s);
    ClientDataSet1 = NewCardDataSet(this);

    auto* form = new QFormLayout;
    // Each tuple holds the member to set, the object name, the label and whether the box is
    // enabled. Only the card number, the amount and the remark can be typed in.
    const std::tuple<QLineEdit**, const char*, QString, bool> boxes[] = {
        {&Edit1, "Edit1", u"会员卡号"_s, true},    {&Edit2, "Edit2", u"持卡人"_s, false},
        {&Edit3, "Edit3", u"卡等级"_s, false},     {&Edit4, "Edit4", u"联系电话"_s, false},
        {&Edit10, "Edit10", u"联系手机"_s, false}, {&Edit11, "Edit11", u"联系地址"_s, false},
        {&Edit5, "Edit5", u"发卡金额"_s, false},   {&Edit6, "Edit6", u"充值前金额"_s, false},
        {&Edit7, "Edit7", u"充值金额"_s, true},    {&Edit8, "Edit8", u"充值后金额"_s, false},
        {&Edit9, "Edit9", u"备注"_s, true}};
    for (const auto& [target, name, label, typed] : boxes) {
        *target = Platform::makeNamed<QLineEdit>(this, name);
        (*target)->setEnabled(typed);
        form->addRow(label, *target);
    }
    Edit8->setReadOnly(true);
    auto* buttons = new QHBoxLayout;
    BitBtn4 = Platform::makeNamed<QPushButton>(this, "BitBtn4", u"确定[F6]"_s);
    BitBtn3 = Platform::makeNamed<QPushButton>(this, "BitBtn3", u"取消"_s);
    for (QPushButton* button : {BitBtn4, BitBtn3}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    form->addRow(buttons);
    setLayout(form);
    setFixedSize(sizeHint()); // the dialog keeps its size

    // Every keystroke reruns the lookup, so the dataset always holds the card for the current
    // text, or no row.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm39::Edit1Change);
    // For the card box, the callback is the card check. For the amount box, it moves the cursor to
    // 备注.
    FilterBoxKeys(Edit1, {}, [this] { Edit1Exit(); });
    FilterBoxKeys(Edit7, u"."_s, [this] { Edit9->setFocus(); });
    // The filter watches 备注 for Enter, and watches the card and amount boxes for being left by
    // hand.
    Edit9->installEventFilter(this);
    Edit1->installEventFilter(this);
    Edit7->installEventFilter(this);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm39::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm39::BitBtn3Click);
}

void TForm39::Edit1Change() {
    Platform::OpenQuery(*ClientDataSet1, Rules::CardByNumber(Edit1->text()));
}

// The card check, on Enter and whenever the card box is left.
void TForm39::Edit1Exit() {
    // A blank card box is passed over, so tabbing through it shows no message.
    if (Edit1->text().trimmed().isEmpty())
        return;
    const RechargeCheck check = CheckRechargeCard(*ClientDataSet1);
    if (check != RechargeCheck::Accept) {
        Platform::informationBox(RechargeRefusal(check));
        // After NotFound the focus stays where the person moved it. Any other refusal sends the
        // cursor back to the card box.
        if (check != RechargeCheck::NotFound)
            Edit1->setFocus();
        return;
    }
    for (const ChonzhiCardBox& def : kChonzhiCardBoxes)
        (this->*def.box)->setText(ClientDataSet1->FieldByName(QString::fromUtf16(def.column))->AsString());
    Edit7->setFocus();
}

void TForm39::Edit7Exit() {
    // A blank balance or amount becomes "0.00" before the sum is worked out.
    for (QLineEdit* box : {Edit6, Edit7}) {
        if (box->text().trimmed().isEmpty())
            box->setText(u"0.00"_s);
    }
    const std::optional<QString> after = RechargedBalanceText(Edit6->text(), Edit7->text());
    if (after)
        Edit8->setText(*after);
    else
        Platform::informationBox(u"充值金额“%1”不是有效的金额。"_s.arg(Edit7->text()));
}

void TForm39::BitBtn4Click() {
    // Without a card number, an amount and a found card, 确定 does nothing and shows no message.
    if (Edit1->text().trimmed().isEmpty() || Edit7->text().trimmed().isEmpty() || !ClientDataSet1->Active() ||
        ClientDataSet1->IsEmpty())
        return;
    // An earlier attempt with an unknown outcome has to be settled first. A false result means
    // this recharge is not tried.
    if (!m_attempts.settleBeforeSave(ClientDataSet1->RemoteServer(), LostSaveHooks()))
        return;
    // The card is checked again here because 确定 can be clicked after the check on leaving the box
    // has refused the card.
    const RechargeCheck check = CheckRechargeCard(*ClientDataSet1);
    if (check != RechargeCheck::Accept) {
        Platform::informationBox(RechargeRefusal(check));
        Edit1->setFocus();
        return;
    }
    const RechargeEntry attempt{Edit1->text(),
                                Edit7->text(),
                                Edit9->text(),
                                Form1() ? Form1()->CurrentOperator() : QString(),
                                QDateTime::currentDateTime(),
                                m_attempts.next()};
    RechargeOutcome outcome;
    try {
        outcome = StoreRecharge(*ClientDataSet1->RemoteServer(), attempt);
    } catch (const Platform::DataError&) {
        // Where the connection went with the commit, the server may have stored it: the next 确定 and the
        // close ask.
        m_attempts.failed(attempt.attempt, Form1() && !Form1()->SocketConnection1->Connected(), attempt);
        // Once the attempt is recorded, with whether the connection is down, the error goes on to
        // the caller.
        throw;
    }
    if (!outcome.stored) {
        // The server refused the recharge, so the boxes keep their contents to be corrected.
        Platform::informationBox(outcome.message);
        return;
    }
    // Clears the pending attempt, so the next 确定 and the close have nothing to ask about.
    m_attempts.saved();
    Platform::informationBox(u"会员卡充值成功。"_s);
    ClearForNextCard();
}

Rules::LostSaveWindow TForm39::LostSaveHooks() {
    Rules::LostSaveWindow window;
    // A recharge found to be stored already is treated like a successful one, and the dialog
    // empties for the next card.
    window.showStored = [this](const Rules::StoredAttempt&) { ClearForNextCard(); };
    window.storedNote = [this](const Rules::StoredAttempt& stored, bool) {
        // The note combines the amount posted and the stored balance, rounded to cents.
        return LostRechargeStoredNote(m_attempts.posted(), Rules::roundCents(stored.balance.toDouble()));
    };
    window.inform = [this](const QString& text) {
        Platform::informationBox(text, Platform::kInfoTitle, this);
    };
    window.warn = [this](const QString& text) { Platform::errorBox(text, this); };
    window.ask = [this](const QString& question) {
        return Platform::questionBox(question, Platform::kInfoTitle, this);
    };
    window.notStoredNote = Rules::kLostRechargeNotStoredNote;
    window.unknownNote = Rules::kLostRechargeUnknownNote;
    return window;
}

void TForm39::done(int result) {
    // A false result keeps the dialog open, whatever started the close.
    if (!m_attempts.settleBeforeLeaving(ClientDataSet1->RemoteServer(), LostSaveHooks(), u"确实要退出吗?"_s))
        return;
    QDialog::done(result);
}

void TForm39::ClearForNextCard() {
    // Clearing the card box fires textChanged, so the lookup reruns on the empty number.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    Edit1->setFocus();
}

void TForm39::BitBtn3Click() {
    // reject() goes through done(), so 取消 settles a lost recharge first.
    reject();
}

bool TForm39::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit9 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in 备注 is consumed here, so it does not also reach the dialog's own key
            // handling.
            BitBtn4->setFocus();
            return true;
        }
    }
    if (watched == Edit1 && chonzhiLeftByHand(event))
        Edit1Exit();
    else if (watched == Edit7 && chonzhiLeftByHand(event))
        Edit7Exit();
    // Events are always passed on, so the boxes still receive their focus and key events.
    return QDialog::eventFilter(watched, event);
}

// Enter in 备注 takes the cursor to 确定: the next Enter presses it, as Enter presses whichever button
// has the cursor. The buttons take no Enter of their own, so the recharge typed waited for a click.
void TForm39::keyPressEvent(QKeyEvent* event) {
    // When no focused button is pressed, the key goes to QDialog, where Escape rejects through
    // done().
    if (!Forms::PressFocusedButton(this, *event))
        QDialog::keyPressEvent(event);
}

TForm39* Form39() {
    return WindowRegistry::Current<TForm39>();
}

} // namespace Kavrel
