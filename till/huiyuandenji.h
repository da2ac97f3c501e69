#pragma once
// Unit Huiyuandenji: TForm36 "会员登记", the till's member registration (F5 in the sale window). It shows
// the sale window's card: a card "未开通" is registered (登记, with the registration date now and the
// holder boxes empty), a card "已开通" has its holder data changed (修改). The card number and the
// customer are fixed; the end of validity is the back office's. After a save the sale window reloads the
// card and the dialog closes; a refusal keeps it open with what was typed.

#include <QDialog>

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

public slots:
    void FormActivate();
    void Edit11Change();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm9& m_sale;
};

} // namespace Tolvin
