#pragma once
// Unit Qianxian: TForm16 "权限设置", the rights editor. Operators on the left; on the right the menu
// rights of a back-office operator (toggled and stored at once) or the till rights of a till operator
// (stored by 保存). Operators are added from the staff list (StaffPick) and deleted with their rights.

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QMenu;
class QTabWidget;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DBCheckBox;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class TForm16 : public QWidget {
    Q_OBJECT
public:
    TForm16();

    QToolButton* SpeedButton1;               // 新增, with PopupMenu1
    QToolButton* SpeedButton2;               // 删除
    QToolButton* SpeedButton3;               // 修改密码
    QToolButton* SpeedButton5;               // 删除表中数据
    QToolButton* SpeedButton6;               // 保存
    QToolButton* SpeedButton4;               // 关闭
    QMenu* PopupMenu1;                       // 后台操作员, 前台操作员
    Platform::DBGrid* DBGrid1;               // operators
    QTabWidget* PageControl1;                // 后台操作员, 前台操作员
    Platform::DBGrid* DBGrid2;               // rights rows
    QGroupBox* GroupBox1;                    // till rights
    Platform::DBCheckBox* CheckBox1;         // 允许修改单价 (A1)
    Platform::DBCheckBox* CheckBox2;         // 允许修改折扣 (A2)
    Platform::DBCheckBox* CheckBox3;         // 允许欠款 (A3)
    Platform::ClientDataSet* ClientDataSet1; // operators (chaozhuoyuan), provider DataSetProvider1
    Platform::ClientDataSet* ClientDataSet2; // rights (qian), provider DataSetProvider13

    // The rights rows of the current operator; those it lacks (all of a new operator's) are added first.
    void LoadOperatorRights();
    // Selecting an operator shows his page (menu rights or till rights) and his rights rows; it runs on
    // every change of the current operator, not on a click alone.
    void DBGrid1CellClick();
    // A staff member chosen in the staff list under PickCode 51 (后台操作员) or 52 (前台操作员): appended as
    // an operator. A name that already is an operator is refused with a message. True when added.
    bool StaffPick(const QString& name, const QString& code);
    // Served view-only (ServeViewOnly): the operators and their rights are shown, nothing that changes
    // them is offered (a click on a right is refused by the connection and taken back).
    Q_INVOKABLE void FormViewOnly();
    // Closing: till rights ticked and not stored by 保存 are asked about first; once the program closes,
    // FormClose, nothing asks again.
    Q_INVOKABLE bool FormCloseQuery();
    Q_INVOKABLE void FormClose();

public slots:
    void DBGrid2CellClick(int column);
    void N1Click(); // 新增 → 后台操作员
    void N2Click(); // 新增 → 前台操作员
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton4Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void OpenStaffList(int pickCode);

    bool m_closed = false;
};

// The StaffPick of the staff list: hands the chosen staff member to the open rights editor. False when
// the editor has been closed in the meantime or refused the name.
bool StaffPick(const QString& name, const QString& code);

} // namespace Kavrel
