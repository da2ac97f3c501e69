#pragma once
// Unit Vipdenji: TForm34 "会员等级设置", the modal dialog of the member levels: the level names in the grid
// on the left (edited in place; new rows and deletions through the grid), the current level's number,
// discount and points rule in the boxes on the right, all sent by 保存. A renamed level takes its cards
// along.

#include <QDialog>

class QToolButton;

namespace Platform {
class ClientDataSet;
class DBCheckBox;
class DBEdit;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class TForm34 : public QDialog {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);

    Platform::DBGrid* DBGrid1;
    Platform::DBEdit* DBEdit1;         // 等级编号
    Platform::DBEdit* DBEdit2;         // 等级名称
    Platform::DBEdit* DBEdit3;         // 折扣率
    Platform::DBEdit* DBEdit4;         // 消费
    Platform::DBEdit* DBEdit5;         // 积分
    Platform::DBCheckBox* DBCheckBox1; // 是否积分
    Platform::DBCheckBox* DBCheckBox2; // 是否储值
    QToolButton* SpeedButton2;         // 保存
    QToolButton* SpeedButton3;         // 关闭
    Platform::ClientDataSet* ClientDataSet1;

    // 关闭, the frame's close button and Esc: levels changed and not sent are asked about first.
    void reject() override;

public slots:
    void SpeedButton2Click();
    void SpeedButton3Click();
};

} // namespace Kavrel
