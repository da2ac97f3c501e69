#pragma once
// Unit Shuji: TForm40 "基础数据", the lookup lists (units, regions, payment methods, positions, brands,
// categories, fee categories, departments, car numbers). The tree chooses a list; the grid edits it;
// 保存 stores it in that list's own table.

#include <QWidget>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class TForm40 : public QWidget {
    Q_OBJECT
public:
    TForm40();

    QToolButton* SpeedButton1; // 新增
    QToolButton* SpeedButton2; // 删除
    QToolButton* SpeedButton3; // 保存
    QToolButton* SpeedButton4; // 关闭
    QTreeWidget* TreeView1;
    Platform::DBGrid* DBGrid2;
    Platform::ClientDataSet* ClientDataSet1; // provider DataSetProvider30

public slots:
    // Switches to the list at that position of LookupLists(), asking to save unsent changes first.
    void TreeView1Change(int list);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

private:
    // Applies the list's changes; a refusal is shown and the refused rows stay unsent. True when stored.
    bool Save();
    // Marks the list that is shown in the tree again, without switching.
    void ShowListInTree();
};

} // namespace Kavrel
