#pragma once
// Unit Linwupin: TForm9, the one bill window for every trade bill. Whoever opens it writes a BillTypeCode
// into FormModeTag first; set-up (FormCreate) shapes the window for that type (billtypes.h) and writes
// the type's name into the caption, by which everything after decides. The window holds the lines of the
// bill being edited (never applied), the goods list they are picked from with the stock per warehouse,
// the header boxes and the footer totals; 保存 hands the bill to saveBill (core/billsave.h).
//
// Its rules live in core/: the line record and its reactions (billlines.h), the arithmetic
// (linearithmetic.h), the goods list and its searches (billgoods.h), what a goods row writes into a line
// (goodsline.h). The window wires them to its controls, split over these files:
//   linwupin.cpp         set-up, activation, column settings, decimals, closing
//   linwupinform.cpp     the controls and datasets, as the form lays them out
//   linwupinheader.cpp   the partner box and its reset, the drop-down list, the header lists and boxes
//   linwupinlines.cpp    the line grid, the totals, the window's keys, deleting a line
//   linwupingoods.cpp    the goods search, the stock list, sorting, the barcode, adding a line
//   linwupinsave.cpp     the bill number and 保存
//   linwupinrecall.cpp   前单 and 后单, loading a stored bill or order, 相关单据
//   linwupincard.cpp     the member card box and its level
//   linwupinpricing.cpp  tracked prices, a line's units, a stock-take's warehouse, cancelling an extra unit

#include "backoffice/bills/core/billrecall.h"
#include "backoffice/bills/core/paidamount.h"
#include "backoffice/bills/core/printheader.h"
#include "platform/ui/dropdowncombobox.h"
#include "rules/bills/billdocument.h"
#include "rules/bills/billlines.h"
#include "rules/bills/billpricing.h"
#include "rules/bills/billtypes.h"
#include "rules/bills/lostsave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <optional>

class QKeyEvent;
class QMenu;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class BillPrint;
class ColumnSettings;
class TitleClickSort;
struct SortState;

// FormModeTag codes the bill window reads besides the BillTypeCodes.
inline constexpr int kViewOnlyBillMode = 99;
inline constexpr int kNewBillMode = 88;

class TForm9 : public QWidget {
    Q_OBJECT
public:
    TForm9();
    ~TForm9() override;

    // The bill type of the caption; nullptr while the window is untyped.
    const Rules::BillType* Type() const { return m_lines->Type(); }
    Rules::BillLines& Lines() { return *m_lines; }
    // The bill as the header boxes and the lines show it now.
    Rules::BillDocument Document() const;
    BillPrint& Print() { return *m_print; }

    // LoadStoredBill: the stored bill or order whose number Edit1 shows, by the recall mode's text
    // ("引入查看单据", "原始凭证", "新单引入单据", "订单查询"); the inquiries call it. storedType changes
    // nothing.
    void LoadStoredBill(const QString& mode, const QString& storedType);
    // Before the bill on screen leaves the window (新单, closing, another bill shown or imported): a save
    // whose answer was lost is settled with the server, unsaved lines go only when the clerk answers 是 to
    // `question` (否 by default). False when the bill stays.
    bool MayLeaveBill(const QString& question);
    // StepBillNumber: Edit1 one bill back (-1) or on (+1), within the numbers issued.
    void StepBillNumber(int step);
    // 前单 (-1) or 后单 (+1): the stored bill of the number stepped to, once unsaved lines may go.
    void ShowSteppedBill(int step);

    // header
    QWidget* Panel1;
    QToolButton* SpeedButton9;             // partner button 客户(F2) / 供应商(F2) / the type's word
    QLineEdit* Edit2;                      // partner: a change starts a new bill
    QLineEdit* Edit1;                      // 单号, read-only
    QLabel* Label8;                        // 客户单号 / 供应商单号
    QLineEdit* Edit8;                      // the partner's running number, read-only
    QDateTimeEdit* DateTimePicker1;        // 录单日期
    QToolButton* SpeedButton13;            // 会员卡号(F4)
    QLineEdit* Edit11;                     // card number
    Platform::DropDownComboBox* ComboBox1; // 仓库
    QLabel* Label18;                       // 调拔到仓库
    Platform::DropDownComboBox* ComboBox7; // target warehouse
    QLabel* Label20;                       // 车号
    Platform::DropDownComboBox* ComboBox8;
    QLineEdit* Edit9;           // 条码
    QComboBox* ComboBox4;       // 单价小数
    QToolButton* SpeedButton10; // 删除(F8)
    QComboBox* ComboBox5;       // search mode
    QLineEdit* Edit3;           // 查询(F9): the goods search
    QLabel* Label19;            // 收款日期
    QDateTimeEdit* DateTimePicker2;
    QCheckBox* CheckBox1;       // 全选 (调价单)
    QToolButton* SpeedButton12; // 车牌号码(F3), never shown
    QLineEdit* Edit10;          // car plate, never shown
    QToolButton* SpeedButton11; // 增加(F3), never shown
    QToolButton* SpeedButton15; // 导出, never shown
    // middle
    QSplitter* Splitter2;
    QWidget* Panel2;           // the line panel; its width is kept in the settings file
    Platform::DBGrid* DBGrid1; // the lines
    QWidget* Panel3;
    Platform::DBGrid* DBGrid2; // the goods list
    Platform::DBGrid* DBGrid4; // stock per warehouse of the current goods
    Platform::DBGrid* DBGrid3; // the partner drop-down list
    // lower panel
    Platform::DropDownComboBox* ComboBox2; // 业务员
    QLabel* Label13;                       // 送货人 / 提货人 / 维修人
    Platform::DropDownComboBox* ComboBox3;
    Platform::DropDownComboBox* ComboBox6; // 操作员
    QLabel* Label17;                       // 优惠金额
    QLineEdit* Edit12;
    QToolButton* SpeedButton6; // 前单
    QToolButton* SpeedButton7; // 后单
    QToolButton* SpeedButton5; // 新单
    QToolButton* SpeedButton8; // 相关单据
    // footer
    QLineEdit* Edit4; // 合计数量
    QLineEdit* Edit6; // 合计金额
    QLabel* Label4;   // 累计结欠
    QLineEdit* Edit5;
    QLabel* Label7; // 实收金额 / 实付金额
    QLineEdit* Edit7;
    QToolButton* SpeedButton1;  // 保存
    QToolButton* SpeedButton14; // 设置
    QToolButton* SpeedButton3;  // 打印
    QToolButton* SpeedButton4;  // 关闭
    QPushButton* Button14;      // hidden: ImportedOrderNumber, "无订单号" when none
    QMenu* PopupMenu2;          // 相关单据: 新单引入单据, 引入查看单据, 引入订单

    Platform::ClientDataSet* ClientDataSet1;  // the lines (linchu, never applied)
    Platform::ClientDataSet* ClientDataSet2;  // the goods list (kuchun)
    Platform::ClientDataSet* ClientDataSet26; // stock per warehouse (fact_kuchun)
    Platform::ClientDataSet* ClientDataSet8;  // the stored counter and running number
    Platform::ClientDataSet* ClientDataSet4;  // the member card entered (vipcard)
    Platform::ClientDataSet* ClientDataSet5;  // its level (vipdenji)
    Platform::ClientDataSet* ClientDataSet13; // the stored rows a recall loads (shanchaxin, shanding)
    Platform::ClientDataSet* ClientDataSet28; // the print header record (baobiaotemp)
    Platform::ClientDataSet* ClientDataSet10; // customer search list
    Platform::ClientDataSet* ClientDataSet11; // supplier search list
    Platform::ClientDataSet* ClientDataSet18; // warehouses (chancu)
    Platform::ClientDataSet* ClientDataSet20; // staff (yuangon)
    Platform::ClientDataSet* ClientDataSet24; // the quantity breakdown's parts (linchu, never applied)
    Platform::ClientDataSet* ClientDataSet25; // car numbers (chehao)
    Platform::ClientDataSet* ClientDataSet14; // tracked prices (jiege)
    Platform::ClientDataSet* ClientDataSet19; // a line's units (Fact_ku)
    Platform::ClientDataSet* ClientDataSet22; // special prices (teshan)

    Q_INVOKABLE bool FormCloseQuery();
    Q_INVOKABLE void FormClose();
    // Served view-only (ServeViewOnly): stored bills are shown (前单, 后单, 打印), none is started.
    Q_INVOKABLE void FormViewOnly();

public slots:
    void FormCreate(); // set-up by the BillTypeCode in FormModeTag; also run to re-type the window
    void FormActivate();
    void Button12Click(); // ApplyColumnSettings; the column-settings dialog calls it back
    void ComboBox4Change();
    void SpeedButton4Click();         // 关闭
    bool SpeedButton5Click();         // 新单; false when the bill on screen stays
    void SpeedButton1Click();         // 保存
    void SpeedButton10Click();        // 删除(F8)
    void SpeedButton9Click();         // the partner button
    void Edit2Change();               // header reset
    void Edit4Click();                // UpdateBillTotals
    void ClientDataSet1AfterPost();   // the totals follow every posted line
    void ClientDataSet1AfterDelete(); // and every deleted one
    void ClientDataSet1AfterOpen();   // the line grid's pick lists
    void Edit3Change();               // goods search
    bool DBGrid2DblClick();           // add-line routine
    void DBGrid2TitleClick(int column, const QString& title);
    void ComboBox1DropDown(); // warehouse lists
    void ComboBox1Change();   // the warehouse: a stock-taking bill counts its lines again in it
    void ComboBox8DropDown(); // car numbers
    void ComboBox2DropDown(); // staff lists
    void ComboBox3DropDown();
    void ComboBox6DropDown();
    void DBGrid3DblClick(); // the partner drop-down list: take the row
    void DBGrid3CellClick();
    void MakeBillNumber();
    void SpeedButton6Click();                 // 前单
    void SpeedButton7Click();                 // 后单
    void SpeedButton8Click();                 // 相关单据
    void MenuItem1Click();                    // 新单引入单据
    void N4Click();                           // 引入查看单据
    void MenuItem3Click();                    // 引入订单
    void Edit11Change();                      // the card and its level
    void Button5Click();                      // 读出追踪价: ReadTrackedPrice on the current line
    void Button6Click();                      // 价格追踪: WriteTrackedPrice on the current line
    void ClientDataSet1CDSDesigner4Change();  // the line's unit changed: re-priced for it
    void ClientDataSet1CDSDesigner29Change(); // the line's size refused
    void ClientDataSet2CalcFields();          // the goods list's stock in each row's unit
    void SpeedButton13Click();                // 会员卡号(F4): the card list

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    QWidget* BuildHeader();
    QWidget* BuildLowerPanel();
    QWidget* BuildFooter();
    QWidget* Bar(const char* name, int height, const QList<std::pair<QWidget*, QWidget*>>& boxes,
                 const QList<QToolButton*>& buttons);
    void BuildMiddle();
    void ConnectHandlers();
    void ConnectHeader();
    void ConnectLines();
    void ConnectGoods();
    void ConnectRecall();
    void ConnectCard();
    void LockForViewing();
    void LoadStoredRow(RecallMode mode);
    void Edit11Exit();
    bool Edit11KeyPress(QKeyEvent& key);
    void TakeCardCustomer();
    void ConnectPrint();
    PrintPartnerRow PartnerRow();

    void ApplyBillType(const Rules::BillType& type);
    void ShowGroupA(bool shown);
    void LockBill();
    void EnableInputs(bool enabled);
    void ReopenLines();
    // What the lost-save rule needs of the window: its look, its bill shown stored, its boxes.
    Rules::LostSaveWindow LostSaveHooks();
    void ShowSaved(const Rules::BillHeader& stored);
    void SearchPartners();
    void ShowPartnerBalance();
    Platform::ClientDataSet* PartnerList() const; // the customer or supplier search list, by the partner kind
    static bool IsEnter(const QKeyEvent& key);
    bool Edit2KeyDown(QKeyEvent& key);
    bool Edit2KeyPress(QKeyEvent& key);
    bool DBGrid3KeyPress(QKeyEvent& key);
    bool Edit7KeyPress(QKeyEvent& key);
    bool Edit12KeyPress(QKeyEvent& key);
    bool DBGrid2KeyPress(QKeyEvent& key);
    bool GoodsKey(QObject* box, QKeyEvent& key);
    void Edit3Enter();
    void AddSearchedGoods();
    bool HoldsUnsavedLines() const;
    int DefaultPanelWidth() const; // the line panel's width when the settings file keeps none
    // True when the bill sells no goods at 0.00, or the clerk answers 是 to store them so (否 by default).
    bool MaySaveUnpricedLines();
    void Edit12Exit(bool tell);
    // Why the discount box's text cannot stand against the lines (DiscountRefusal), none when it can.
    std::optional<QString> DiscountRefusal() const;
    void FillStaffList(QComboBox* box);
    void ShowDropDown(bool shown);
    void PickFromDropDown();
    bool CloseDropDownByEscape(const QKeyEvent& key); // true when Escape closed the open list
    void DateTimePicker1Enter();                      // entering either date picker closes the drop-down list
    bool FormKeyDown(QKeyEvent& key);
    bool DBGrid1KeyDown(QKeyEvent& key);
    void DBGrid1ColEnter();
    void DBGrid1Exit();
    void Edit9KeyPress();
    void ClientDataSet2AfterScroll();
    void CodeTyped(const QString& code);
    void ShowGoodsQuery();
    void ConnectPricing();
    void FillUnitList();
    void CancelExtraUnit();
    bool UpdateBillTotals();
    bool FocusOnNoInput() const; // a button of the window was clicked: a typed 实收金额 is held
    // False, with the new total proposed and the clerk told, when the total moved under a typed amount
    // since `typed` was read.
    bool PaidAmountStands(bool typed);

    std::unique_ptr<Rules::BillLines> m_lines;
    std::unique_ptr<Rules::BillLinePricing> m_pricing;
    ColumnSettings* m_columns = nullptr;
    std::shared_ptr<SortState> m_sortState;
    std::unique_ptr<TitleClickSort> m_sort;
    BillPrint* m_print = nullptr;
    int m_panelWidth = 0;             // the line panel's width, kept in the settings file
    bool m_panelWidthPending = false; // none kept: the default is taken on activation, columns set
    bool m_orderEdit = false;         // OrderEditFlag: a stored order keeps its number
    PaidAmount m_paid; // what 实收金额 / 实付金额 shows: the total proposed, or an amount typed
    // The bill's save attempts: one whose answer went with the connection is asked about before the bill
    // is saved again or leaves the window.
    Rules::SaveAttempts<Rules::BillHeader> m_attempts;
    bool m_closed = false;
    QString m_addedSearch;       // the search whose goods Enter in the search box added last, while it stands
    bool m_partnerTyped = false; // the partner box's change under way is the clerk's typing
};

// The bill window while one is open, else null.
TForm9* Form9();

} // namespace Kavrel
