/*
 * Builds and fills the two groups of the member-card registration window for either program. Two
 * tables drive it, pairing each box's object name with its vipcard column and its two labels.
 * BuildCardGroup and BuildHolderGroup make the boxes, and LayOutRegistration adds the buttons and
 * fixes the size. ShowCard, ShowHolder, ReadHolder and FocusRefused then find the boxes by object
 * name, so both groups must be built first. RegistrationLostSaveHooks ties the window's message
 * boxes and its notes to the lost-save rule.
 */
#include "forms/memberregistration.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/pairgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <span>

namespace Forms {

using namespace Qt::StringLiterals;

namespace {

// A box and the vipcard column it shows, with its label in each program.
struct RegistrationBox {
    // Object name the box is made and found under.
    const char* name;
    // Column of the card row shown in, or read from, the box.
    const char16_t* column;
    // Back-office label; null for Edit31, whose label place holds the customer button.
    const char16_t* label;
    // Till label, ending in a colon.
    const char16_t* tillLabel;
};

// The card box that a window's own end-of-validity control replaces.
constexpr const char* kValidToBox = "Edit15";

// Table order is both the grid order and the tab order; only the first row, Edit11, is left
// enabled for typing.
const RegistrationBox kCardBoxes[] = {
    {"Edit11", u"卡号", u"卡号", u"卡号:"},
    {"Edit12", u"卡等级", u"卡等级", u"卡等级:"},
    {"Edit13", u"折扣率", u"折扣率", u"折扣率:"},
    {"Edit14", u"生效日期", u"生效日期", u"生效日期:"},
    {kValidToBox, u"失效日期", u"失效日期", u"失效日期:"},
    {"Edit16", u"卡状态", u"卡状态", u"卡状态:"},
    {"Edit17", u"发卡金额", u"发卡金额", u"发卡金额:"},
    {"Edit18", u"发卡日期", u"登记日期", u"登记日期:"},
    {"Edit19", u"当前余额", u"当前余额", u"当前余额:"},
    {"Edit20", u"当前积分", u"当前积分", u"当前积分:"},
};

// In the order they are filled and written; Edit31 stands beside the customer button.
const RegistrationBox kHolderBoxes[] = {
    {"Edit1", u"持有人", u"*持卡人", u"*持卡人:"},
    {"Edit2", u"电话", u"联系电话", u"联系电话:"},
    {"Edit3", u"手机", u"联系手机", u"手机:"},
    {"Edit31", u"对应客户", nullptr, nullptr},
    {"Edit33", u"邮编", u"邮编", u"邮编:"},
    {"Edit4", u"身份证", u"身份证", u"身份证:"},
    {"Edit5", u"联系地址", u"联系地址", u"联系地址:"},
    {"Edit6", u"居住地", u"居住地", u"居住地:"},
    {"Edit7", u"户口所在地", u"户口所在地", u"户口所在地:"},
    {"Edit8", u"Email", u"Email", u"Email:"},
    {"Edit9", u"QQ", u"QQ", u"QQ:"},
    {"Edit10", u"爱好", u"爱好", u"爱好:"},
    {"Edit22", u"工作单位", u"工作单位", u"工作单位:"},
    {"Edit21", u"身高", u"身高", u"身高:"},
    {"Edit23", u"体重", u"体重", u"体重:"},
    {"Edit24", u"血型", u"血型", u"血型:"},
    {"Edit25", u"婚姻状况", u"婚姻状况", u"婚姻状况:"},
    {"Edit26", u"民族", u"民族", u"民族:"},
    {"Edit27", u"出生地", u"出生地", u"出生地:"},
    {"Edit28", u"职务", u"职务", u"职务:"},
    {"Edit29", u"文化程度", u"文化程度", u"文化程度:"},
    {"Edit30", u"收入水平", u"收入水平", u"收入水平:"},
};

// Picks the till or the back-office text of a row; called only for rows that have labels.
QString labelOf(const RegistrationBox& box, RegistrationLabels labels) {
    return QString::fromUtf16(labels == RegistrationLabels::Till ? box.tillLabel : box.label);
}

// Used for the 性别 and 生日 rows, which have no table entry: the till's text gets the colon that the
// table's till labels already carry.
QString textLabel(const char16_t* label, RegistrationLabels labels) {
    return QString::fromUtf16(label) + (labels == RegistrationLabels::Till ? u":"_s : QString());
}

// Finds a line edit by object name anywhere under the window; null when no line edit has that
// name.
QLineEdit* box(const QWidget& window, const char* name) {
    return window.findChild<QLineEdit*>(QString::fromLatin1(name));
}

void showColumns(QWidget& window, std::span<const RegistrationBox> boxes, const Platform::ClientDataSet& card,
                 bool disabledOnly) {
    for (const RegistrationBox& def : boxes) {
        QLineEdit* shown = box(window, def.name);
        // With disabledOnly set, enabled boxes keep what was typed in them; boxes that are not
        // found are skipped.
        if (shown && (!disabledOnly || !shown->isEnabled()))
            shown->setText(card.FieldByName(QString::fromUtf16(def.column))->AsString());
    }
}

// A box the window made before its group takes its place among the group's boxes, also in the order the
// cursor goes: made first, it stood first and took the cursor when the window opened.
void placeMadeBefore(QWidget* group, QWidget* previous, QWidget* box) {
    // Reparenting moves the box into the group; setTabOrder then places it after the previous box
    // in the cursor chain.
    box->setParent(group);
    if (previous)
        QWidget::setTabOrder(previous, box);
}

} // namespace

QGroupBox* BuildCardGroup(QWidget* window, RegistrationLabels labels, QWidget* validTo) {
    auto* group = new QGroupBox(u"基本信息"_s, window);
    Platform::PairGrid grid(new QGridLayout(group), group);
    QWidget* previous = nullptr;
    for (const RegistrationBox& def : kCardBoxes) {
        // At Edit15's place the window's own control goes in instead, keeping Edit15's label and
        // tab position, and no Edit15 box is made.
        if (validTo && QLatin1StringView(def.name) == QLatin1StringView(kValidToBox)) {
            placeMadeBefore(group, previous, validTo);
            grid.add(labelOf(def, labels), validTo);
            previous = validTo;
            continue;
        }
        QLineEdit* shown = Platform::makeNamed<QLineEdit>(group, def.name);
        // Enabled only for the first row, the card number.
        shown->setEnabled(&def == &kCardBoxes[0]);
        grid.add(labelOf(def, labels), shown);
        previous = shown;
    }
    // The back office's grid skips three places before the flags, which sets them a row lower.
    if (labels == RegistrationLabels::BackOffice)
        grid.skip(3);
    for (auto [name, caption] :
         {std::pair{u"CheckBox3"_s, u"是否积分"_s}, std::pair{u"CheckBox4"_s, u"是否储值"_s}}) {
        auto* check = Platform::makeNamed<QCheckBox>(group, name, caption);
        // The flags only show the card row's values; ShowCard sets them.
        check->setEnabled(false);
        grid.addControl(check);
    }
    return group;
}

HolderGroup BuildHolderGroup(QWidget* window, RegistrationLabels labels, QDateTimeEdit* birthday) {
    // Value-initialised, so any pointer not yet set is null.
    HolderGroup result{};
    result.group = new QGroupBox(u"会员信息"_s, window);
    Platform::PairGrid grid(new QGridLayout(result.group), result.group);
    result.customerButton = Platform::namedToolButton(result.group, "SpeedButton1", u"*对应客户"_s);
    for (const RegistrationBox& def : kHolderBoxes) {
        QLineEdit* holder = Platform::makeNamed<QLineEdit>(result.group, def.name);
        // Edit31 has no label: the customer button takes its label place beside it.
        if (def.label)
            grid.add(labelOf(def, labels), holder);
        else
            grid.add(result.customerButton, holder);
    }
    // Edit31 is filled by choosing a customer, not by typing.
    box(*result.group, "Edit31")->setReadOnly(true);
    result.sex = Platform::makeNamed<QComboBox>(result.group, "ComboBox1");
    result.sex->addItems({u"男"_s, u"女"_s});
    grid.add(textLabel(u"性别", labels), result.sex);
    // The birthday control, made by the window, is moved into the group and follows the sex box in
    // the tab order.
    placeMadeBefore(result.group, result.sex, birthday);
    result.birthday = birthday;
    grid.add(textLabel(u"生日", labels), birthday);
    return result;
}

RegistrationButtons LayOutRegistration(QWidget* window, QGroupBox* card, QGroupBox* holder,
                                       const QString& action, const QString& close) {
    // Both tool buttons are at least 72 pixels wide; their height is left open.
    const Platform::ToolButtonLook look{.minimumSize = {72, 0}};
    RegistrationButtons result{Platform::namedToolButton(window, "SpeedButton2", action, look),
                               Platform::namedToolButton(window, "SpeedButton3", close, look)};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(result.action);
    buttons->addWidget(result.close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(card);
    layout->addWidget(holder);
    layout->addLayout(buttons);
    window->setFixedSize(window->sizeHint()); // the window refuses every resize
    return result;
}

void ShowCard(QWidget& window, const Platform::ClientDataSet& card) {
    // Only disabled boxes are written, so the card number typed in Edit11 stays. The check boxes
    // must exist, as BuildCardGroup makes them.
    showColumns(window, kCardBoxes, card, true);
    window.findChild<QCheckBox*>(u"CheckBox3"_s)->setChecked(card.FieldByName(u"是否积分"_s)->AsBoolean());
    window.findChild<QCheckBox*>(u"CheckBox4"_s)->setChecked(card.FieldByName(u"是否储值"_s)->AsBoolean());
}

void ShowHolder(QWidget& window, const Platform::ClientDataSet& card) {
    showColumns(window, kHolderBoxes, card, false);
    const Platform::Field* sex = card.FieldByName(u"性别"_s);
    // A null sex or a true value shows 男; only a stored false shows 女.
    window.findChild<QComboBox*>(u"ComboBox1"_s)
        ->setCurrentText(sex->IsNull() || sex->AsBoolean() ? u"男"_s : u"女"_s);
}

Rules::HolderData ReadHolder(const QWidget& window) {
    Rules::HolderData data;
    // Entries go in this order: 发卡日期 from Edit18, each holder box in table order including
    // Edit31's 对应客户, then 性别 as the combo's text. Every box must exist, because each lookup is
    // dereferenced.
    data.entries.append({u"发卡日期"_s, box(window, "Edit18")->text()});
    for (const RegistrationBox& def : kHolderBoxes)
        data.entries.append({QString::fromUtf16(def.column), box(window, def.name)->text()});
    data.entries.append({u"性别"_s, window.findChild<QComboBox*>(u"ComboBox1"_s)->currentText()});
    return data;
}

void FocusRefused(QWidget& window, Rules::RegistrationFocus focus) {
    const char* name = nullptr;
    switch (focus) {
    case Rules::RegistrationFocus::Holder:
        name = "Edit1";
        break;
    case Rules::RegistrationFocus::Customer:
        name = "Edit31";
        break;
    case Rules::RegistrationFocus::CardNumber:
        name = "Edit11";
        break;
    // None returns without moving the focus.
    case Rules::RegistrationFocus::None:
        return;
    }
    box(window, name)->setFocus();
}

Rules::LostSaveWindow RegistrationLostSaveHooks(QWidget* window, const Rules::RegistrationAttempts& attempts,
                                                std::function<void()> showStored) {
    Rules::LostSaveWindow hooks;
    // The stored attempt passed in is dropped; the window's own callback decides what to show.
    hooks.showStored = [showStored = std::move(showStored)](const Rules::StoredAttempt&) { showStored(); };
    hooks.inform = [window](const QString& text) {
        Platform::informationBox(text, Platform::kInfoTitle, window);
    };
    hooks.warn = [window](const QString& text) { Platform::errorBox(text, window); };
    hooks.ask = [window](const QString& question) {
        return Platform::questionBox(question, Platform::kInfoTitle, window);
    };
    // attempts is held by reference, so it must outlive the hooks; the note is built from what it
    // has posted when the note is asked for, not when the hooks are made.
    hooks.storedNote = [&attempts](const Rules::StoredAttempt&, bool) {
        return Rules::LostRegistrationStoredNote(attempts.posted());
    };
    // A registration or a change, as the lost one was.
    const bool opening = !attempts.lost() || attempts.posted().opening;
    hooks.notStoredNote = opening ? Rules::kLostRegistrationNotStoredNote : Rules::kLostChangeNotStoredNote;
    hooks.unknownNote = opening ? Rules::kLostRegistrationUnknownNote : Rules::kLostChangeUnknownNote;
    return hooks;
}

} // namespace Forms
