#pragma once
// Unit Huiyuandenji: TForm36 "会员登记", the till's member registration (F5 in the sale window). It shows
// the sale window's card: a card "未开通" is registered (登记, with the registration date now and the
// holder boxes empty), a card "已开通" has its holder data changed (修改). The card number and the
// customer are fixed; the end of validity is the back office's. After a save the sale window reloads the
// card and the dialog closes; a refusal keeps it open with what was typed. A registration whose connection
// went with its commit is asked about by its attempt before the next 登记 / 修改 and as the dialog closes:
// found stored, it is said and taken as stored (the sale takes the card at once); found not stored, the
// cashier is asked before the dialog closes. Whatever became of a registration that was sent, the card is
// read from the server again, in the dialog and, as it closes, in the sale window.

#include "rules/membership/registration.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DateBox;
} // namespace Platform

namespace Tolvin {

class TForm9;

class TForm36 : public QDialog {
    Q_OBJECT
public:
    explicit TForm36(TForm9& sale);

    // 基本信息, all disabled
    QLineEdit *Edit11, *Edit12, *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20;
    QCheckBox* CheckBox3; // 是否积分
    QCheckBox* CheckBox4; // 是否储值
    // 会员信息: the holder boxes by their object names (Edit1 .. Edit33), then these
    QComboBox* ComboBox1;               // 性别
    Platform::DateBox* DateTimePicker1; // 生日
    QToolButton* SpeedButton1;          // "*对应客户", disabled
    QToolButton* SpeedButton2;          // 登记 / 修改
    QToolButton* SpeedButton3;          // 退出
    Platform::ClientDataSet* ClientDataSet1;

    QLineEdit* HolderBox(const QString& name) const;

    // Closing (退出, Escape, the title bar) after a registration whose answer was lost asks the server what
    // became of it first. Where the server still cannot say, the cashier is told and the dialog closes all
    // the same: a registration takes no money, and the card row is the truth once read again (the card box
    // reads it afresh at its next Enter; one not stored is registered again then, and one stored cannot be
    // stored twice, its row located by the values it was read with).
    void done(int result) override;

public slots:
    void FormActivate();
    void Edit11Change();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Rules::LostSaveWindow LostSaveHooks();

    TForm9& m_sale;
    // The registrations' attempts: one whose connection went with its commit is asked about before the next
    // 登记 / 修改 and the close.
    Rules::RegistrationAttempts m_attempts;
    // A registration stored or found stored here (true: 登记 opened the card): the sale window takes the
    // card as the dialog closes.
    std::optional<bool> m_registered;
    bool m_sent = false; // a registration got as far as posting: the sale window reads its card again
};

} // namespace Tolvin
