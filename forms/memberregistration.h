#pragma once
// The member-card registration window "会员登记" as both programs build and run it: its two groups of
// boxes, the card and the holder shown from the card row, the holder data read back for 登记 / 修改, the
// focus after a refusal and the two buttons. What differs stays with each program: how the card number
// comes in (typed in the back office, the sale window's card at the till), the end of validity (a picker
// the back office writes, a box the till only shows), the customer (chosen from the customer list, or
// fixed), the birthday picker's starting value and what follows a save.

#include "rules/membership/registration.h"

#include <QDateTime>
#include <QString>
#include <functional>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QToolButton;
class QWidget;

namespace Platform {
class ClientDataSet;
}

namespace Forms {

// The labels of one program: the back office's plain, the till's ending in a colon (with 手机 for the
// mobile number).
enum class RegistrationLabels { BackOffice, Till };

// 基本信息: 卡号 (Edit11), the card's boxes, the end of validity, 登记日期 (Edit18, the card's
// 发卡日期), then 是否积分 (CheckBox3) and 是否储值 (CheckBox4). Every box but the number is disabled:
// the card row shows there (ShowCard).
// `validTo` is the window's own end-of-validity control; without one the group shows it in the box
// Edit15. The back office sets its flags a row lower.
QGroupBox* BuildCardGroup(QWidget* window, RegistrationLabels labels, QWidget* validTo = nullptr);

// 会员信息: the holder boxes Edit1 .. Edit33 (Edit31, 对应客户, read-only beside the button "*对应客户"
// SpeedButton1), 性别 (ComboBox1: 男, 女) and 生日: the window's own box `birthday` (the back office's may
// stay empty), or a picker DateTimePicker1 showing that day until a card gives one.
struct HolderGroup {
    QGroupBox* group;
    QToolButton* customerButton;
    QComboBox* sex;
    QDateTimeEdit* birthday;
};
HolderGroup BuildHolderGroup(QWidget* window, RegistrationLabels labels, QDateTimeEdit* birthday);

// The two groups above the action button SpeedButton2 (captioned `action`) and SpeedButton3
// (`close`); the window keeps the size they need.
struct RegistrationButtons {
    QToolButton* action;
    QToolButton* close;
};
RegistrationButtons LayOutRegistration(QWidget* window, QGroupBox* card, QGroupBox* holder,
                                       const QString& action, const QString& close);

// The card row in the boxes no one types in (Edit18 its 发卡日期) and in the flags.
void ShowCard(QWidget& window, const Platform::ClientDataSet& card);
// The card row's holder in the holder boxes and 性别 (an unset sex shows 男); the birthday is the window's.
void ShowHolder(QWidget& window, const Platform::ClientDataSet& card);
// What 登记 / 修改 writes from the boxes: 发卡日期 from Edit18, the holder boxes in order, 性别; the
// dates are the window's to add.
Rules::HolderData ReadHolder(const QWidget& window);
// Puts the focus in the box a refusal names.
void FocusRefused(QWidget& window, Rules::RegistrationFocus focus);

// What the lost-save rule (rules/bills/lostsave.h) needs of a registration window: its boxes over `window`
// (a question's default no), the registration's notes for what `attempts` posted, and `showStored`, run for
// a registration found stored, which the window then treats as stored.
Rules::LostSaveWindow RegistrationLostSaveHooks(QWidget* window, const Rules::RegistrationAttempts& attempts,
                                                std::function<void()> showStored);

} // namespace Forms
