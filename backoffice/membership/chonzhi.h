#pragma once
// Unit Chonzhi: TForm39 "会员卡充值", the modal recharge dialog. A typed card number is looked up on
// every change and checked when the box is left (an open stored-value card only); leaving the amount
// shows the balance after the recharge; 确定 adds the amount to the card on the server with its journal
// row, and the dialog empties itself for the next card. A recharge whose connection went at the commit is
// asked after before the next 确定 and before the dialog closes, so that one stored already is not stored
// again and one not stored is not left unsaid.

#include "backoffice/membership/core/recharge.h"
#include "rules/bills/lostsave.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

class TForm39 : public QDialog {
    Q_OBJECT
public:
    explicit TForm39(QWidget* parent = nullptr);

    QLineEdit* Edit1;     // 会员卡号
    QLineEdit* Edit2;     // 持卡人
    QLineEdit* Edit3;     // 卡等级
    QLineEdit* Edit4;     // 联系电话
    QLineEdit* Edit10;    // 联系手机
    QLineEdit* Edit11;    // 联系地址
    QLineEdit* Edit5;     // 发卡金额
    QLineEdit* Edit6;     // 充值前金额
    QLineEdit* Edit7;     // 充值金额
    QLineEdit* Edit8;     // 充值后金额
    QLineEdit* Edit9;     // 备注
    QPushButton* BitBtn4; // 确定[F6]
    QPushButton* BitBtn3; // 取消
    Platform::ClientDataSet* ClientDataSet1;

    // Closing (取消, Escape, the title bar) after a recharge whose answer was lost waits for the server to
    // say what became of it.
    void done(int result) override;

public slots:
    void Edit1Change();
    void Edit1Exit();
    void Edit7Exit();
    void BitBtn4Click();
    void BitBtn3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Rules::LostSaveWindow LostSaveHooks();
    void ClearForNextCard();

    // The recharges' attempts: one whose connection went while it was stored is asked about before the next
    // 确定 and the close.
    Rules::SaveAttempts<RechargeEntry> m_attempts;
};

// Form39: the recharge dialog while it is open, null otherwise.
TForm39* Form39();

} // namespace Kavrel
