#pragma once
// Unit Tiaojia: TForm62 "自动调价", the price rule (`tiaojia`) edited in the grid; 调价类型 picks from
// kPriceRuleBases (Enter in that column opens the list). 删除 sends at once; closing drops unsent edits.

#include <QWidget>

class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class TForm62 : public QWidget {
    Q_OBJECT
public:
    explicit TForm62(QWidget* parent = nullptr);

    QToolButton* SpeedButton1; // 新增
    QToolButton* SpeedButton2; // 删除
    QToolButton* SpeedButton3; // 保存
    QToolButton* SpeedButton4; // 关闭
    Platform::DBGrid* DBGrid1;
    Platform::ClientDataSet* ClientDataSet1; // DataSetProvider30

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
};

TForm62* Form62();

} // namespace Kavrel
