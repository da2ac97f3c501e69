#pragma once
// Unit Medical: TForm61 "住院清单", the inpatient fee list of a clinic. The header names the patient, the
// list number and the clinic's details; fee items are searched in `kuchun` and added as fee lines priced by
// the automatic price rule; the totals split the fees by category, self-paid part and insurance catalogue;
// 保存 stores the list as a sale through the shared save and locks the window until 新单. A list whose save
// lost its answer is settled with the server (rules/bills/lostsave.h) before it is saved again, replaced
// (新单, 前单, 后单) or closed.

#include "backoffice/extensions/core/feetracking.h"
#include "rules/bills/lostsave.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class QDateEdit;
class QLineEdit;
class QSplitter;
class QToolButton;

namespace Platform {
class AppServer;
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class InpatientPrintout;

class TForm61 : public QWidget {
    Q_OBJECT
public:
    explicit TForm61(QWidget* parent = nullptr);
    ~TForm61() override;

    QLineEdit* Edit2;           // 姓名: each change starts the list anew (NewListReset)
    QLineEdit* Edit1;           // 住院号码
    QLineEdit* Edit12;          // 支付方式
    QComboBox* ComboBox7;       // 病人科室
    QComboBox* ComboBox4;       // unit-price decimals (hidden)
    QLineEdit* Edit14;          // 医生姓名
    QLineEdit* Edit15;          // 病人床号
    QDateEdit* DateTimePicker1; // 入院日期: the list's date
    QDateEdit* DateTimePicker2; // 出院日期
    QLineEdit* Edit16;          // 自负合计
    QLineEdit* Edit17;          // 费用总额
    QComboBox* ComboBox5;       // fee-item search mode
    QLineEdit* Edit3;           // fee-item search text
    QSplitter* Splitter1;
    Platform::DBGrid* DBGrid1;  // fee lines
    Platform::DBGrid* DBGrid2;  // fee items
    QLineEdit* Edit4;           // 合计数量
    QLineEdit* Edit6;           // 合计金额
    QLineEdit* Edit18;          // 医药费
    QLineEdit* Edit19;          // 诊查费
    QLineEdit* Edit20;          // 治疗费
    QLineEdit* Edit21;          // 材料费
    QLineEdit* Edit13;          // 医保目录下药品总计
    QToolButton* SpeedButton9;  // partner kind: "客户(F2)", or a viewed bill's 客户类型
    QToolButton* SpeedButton1;  // 保存
    QToolButton* SpeedButton5;  // 新单
    QToolButton* SpeedButton6;  // 前单
    QToolButton* SpeedButton7;  // 后单
    QToolButton* SpeedButton8;  // 相关单据: PopupMenu2
    QMenu* PopupMenu2;          // MenuItem1 新单引入单据, N4 引入查看单据, MenuItem3 引入订单
    QToolButton* SpeedButton4;  // 关闭
    QToolButton* SpeedButton3;  // 打印
    QToolButton* SpeedButton14; // 打印预览: PopupMenu3
    QMenu* PopupMenu3;          // N5 打印预览, N7 打印设置
    QComboBox* ComboBox1;       // warehouse (hidden)
    QComboBox* ComboBox6;       // operator (hidden)
    Platform::ClientDataSet* ClientDataSet1;  // fee lines, held in the window
    Platform::ClientDataSet* ClientDataSet2;  // fee items
    Platform::ClientDataSet* ClientDataSet14; // jiege: the prices agreed for a patient

    InpatientPrintout& Printout() { return *m_printout; }

    Q_INVOKABLE bool FormCloseQuery();

public slots:
    void Edit2Change();        // NewListReset
    void Edit3Change();        // FeeItemSearch
    void Edit4Click();         // UpdateFeeTotals
    void DBGrid2DblClick();    // AddFeeLine
    void SpeedButton9Click();  // F2: the customer or supplier list, picking for the trade bill window
    void SpeedButton1Click();  // 保存
    void SpeedButton5Click();  // 新单
    void SpeedButton6Click();  // 前单: the stored bill before the shown number, read-only
    void SpeedButton7Click();  // 后单: the stored bill after it
    void SpeedButton8Click();  // the import menu: its choice goes to the trade bill window
    void SpeedButton10Click(); // F8: delete the current fee line
    void SpeedButton4Click();  // 关闭
    void SpeedButton3Click();  // 打印, after saving an unsaved list
    void SpeedButton14Click(); // the menu of PopupMenu3
    void N5Click();            // 打印预览, after saving an unsaved list
    void N7Click();            // 打印设置: the bill windows' column settings
protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls and datasets as the form lays them out (medicalform.cpp).
    void BuildForm(Platform::AppServer* server);
    QGridLayout* BuildHeader();
    void BuildGrids();
    void BuildButtons();
    QHBoxLayout* Bar(const QList<std::pair<QString, QLineEdit*>>& boxes, const QList<QToolButton*>& lead,
                     const QList<QToolButton*>& trail);
    void BuildHiddenBoxes();
    void ConnectHandlers();
    void BuildPrintout(Platform::AppServer* server);
    // The operator, the warehouses and the empty totals once the form is built.
    void FormCreate(Platform::AppServer* server);

    void FormActivate();
    void FormKeyDown(QKeyEvent& key);
    void MakeBillNumber();
    void Lock(bool locked);
    void EmptyLines();
    // StepBillNumber and LoadStoredBill "原始凭证": the stored bill of the stepped number, shown read-only.
    void ShowStoredBill(int step);
    // The checks and the save in front of a print; false when nothing is to be printed.
    bool ReadyToPrint();
    // What the lost-save rule needs of the window; `closing`: work not stored is asked about (新单 and the
    // stored lists drop it unasked).
    Rules::LostSaveWindow LostSaveHooks(bool closing);
    // The list as the save takes it, dated now.
    Rules::BillDocument List() const;
    bool HoldsUnsavedList();

    InpatientPrintout* m_printout;
    FeeTracking m_tracking;
    Rules::SaveAttempts<Rules::BillHeader> m_attempts;
};

// Form61: the inpatient list open now, null when it is gone.
TForm61* Form61();

} // namespace Kavrel
