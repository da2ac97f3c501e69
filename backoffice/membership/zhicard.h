#pragma once
// Unit Zhicard: TForm33 "制卡", the card batch. It makes a run of new cards ("未开通") in one call of
// the card batch procedure and shows the cards made; only on a stored level, without which they would
// earn no points. The level box is filled from the levels each time the window becomes the active one,
// and on each drop-down.

#include <QWidget>

class QDateTimeEdit;
class QLineEdit;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
class DropDownComboBox;
} // namespace Platform

namespace Kavrel {

class TForm33 : public QWidget {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);

    QDateTimeEdit* DateTimePicker1;        // 有效期:从
    QDateTimeEdit* DateTimePicker2;        // 至
    QLineEdit* Edit1;                      // 卡号范围:从
    QLineEdit* Edit2;                      // 至
    QLineEdit* Edit3;                      // 卡号间隔
    QLineEdit* Edit4;                      // 发卡金额 (disabled)
    Platform::DropDownComboBox* ComboBox1; // 卡等级
    QLineEdit* Edit5;                      // 卡名称
    QToolButton* SpeedButton2;             // 生成
    QToolButton* SpeedButton3;             // 关闭
    Platform::DBGrid* DBGrid1;
    Platform::ClientDataSet* ClientDataSet1; // levels
    Platform::ClientDataSet* ClientDataSet2; // the cards made

public slots:
    void FormActivate();
    void ComboBox1DropDown();
    void SpeedButton2Click();
    void SpeedButton3Click();

private:
    void FormCreate();
};

// Form33: the batch window created last, null when it is gone.
TForm33* Form33();

} // namespace Kavrel
