#pragma once
// Unit Huiyuandenji: TForm36 "会员登记", member registration. In register mode a typed card number is
// looked up on every change, Enter checks it (only a card "未开通" can be registered) and shows it, and
// 登记 writes the holder and opens the card. Activated while FormModeTag holds 55 (the card list's
// 编  辑) it enters edit mode on the card list's current card: the number is fixed, and the button reads
// 登记 for a card not yet open and 修改 otherwise. The customer comes from the customer list (code 52).
// A registration whose connection went with its commit is asked about by its attempt before the next
// 登记 / 修改 and before its card leaves the window (closing it, another card typed or taken from the card
// list): found stored, it is said and taken as stored; found not stored, the clerk is asked; not known,
// the card stays. Whatever became of a registration that was sent, the card and the card list are read
// from the server again.

#include "rules/membership/registration.h"

#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DateBox;
} // namespace Platform

namespace Kavrel {

class TForm36 : public QWidget {
    Q_OBJECT
public:
    explicit TForm36(QWidget* parent = nullptr);

    // The card: number, then the boxes filled from the card.
    QLineEdit* Edit11;                  // 卡号
    QLineEdit* Edit12;                  // 卡等级
    QLineEdit* Edit13;                  // 折扣率
    QLineEdit* Edit14;                  // 生效日期
    Platform::DateBox* DateTimePicker2; // 失效日期
    QCheckBox* CheckBox3;               // 是否积分
    QCheckBox* CheckBox4;               // 是否储值
    QLineEdit* Edit16;                  // 卡状态
    QLineEdit* Edit17;                  // 发卡金额
    QLineEdit* Edit18;                  // 登记日期
    QLineEdit* Edit19;                  // 当前余额
    QLineEdit* Edit20;                  // 当前积分
    // The holder.
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10;
    QLineEdit *Edit21, *Edit22, *Edit23, *Edit24, *Edit25, *Edit26, *Edit27, *Edit28, *Edit29, *Edit30;
    QLineEdit* Edit31;                  // 对应客户 (read-only; from the customer list)
    QLineEdit* Edit33;                  // 邮编
    Platform::DateBox* DateTimePicker1; // 生日
    QComboBox* ComboBox1;               // 男 / 女
    QToolButton* SpeedButton1;          // *对应客户
    QToolButton* SpeedButton2;          // 登记 / 修改
    QToolButton* SpeedButton3;          // 关闭
    Platform::ClientDataSet* ClientDataSet1;

public slots:
    void FormActivate();
    void Edit11Change();
    void Edit11Enter();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void closeEvent(QCloseEvent* event) override; // after a lost registration, once it is settled

private:
    void ShowCard(const QString& registeredText);
    void ShowHolder();
    void LoadListCard();
    void LoadCard(const QString& number);
    void ReadCard();
    void RefreshCardList(const QString& card);
    void TakeNextCard();
    void ClearForNextCard();
    bool MayTakeCard(const QString& number, bool typed);
    Rules::LostSaveWindow LostSaveHooks();
    QDate DateOf(const QString& column) const;

    QString m_shownCard; // the card whose boxes are shown
    // The registrations' attempts: one whose connection went with its commit is asked about before the
    // next 登记 / 修改 and before its card leaves the window.
    Rules::RegistrationAttempts m_attempts;
    bool m_foundStored = false; // the lost registration was just found stored
};

// Form36: the registration window created last, null when it is gone.
TForm36* Form36();

} // namespace Kavrel
