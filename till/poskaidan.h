#pragma once
// Unit Poskaidan: the sale window, full screen and modal over the main window, in one of two modes that
// the main window's Tag gives at creation: a sale (caption "Pos销售") or a return ("Pos退货"); the
// caption is the bill type the postings store. It holds the sale's lines with their calculated amounts,
// the totals, the key map, the warehouse list, and starts a new sale whenever the customer changes.
//
// Goods come in by code or barcode (Edit10), by the search (Edit3) or from the goods list (DBGrid2), and are
// priced for the customer that the member card binds into the customer box (Edit2); the rules live in
// till/core (SaleLineEntry, membercard.h, goodsentry.h). 保存 (F11) takes the tender and posts the sale in
// one transaction (till/core/tillsave.h); " Pos打印" (Home, F6) saves an unsaved sale, prints the receipt
// on the printer port "LPT1" and opens the cash drawer; End opens the drawer after the cashier's password.
// Page Up and Page Down suspend and recall; F5 registers the card or corrects its holder (TForm36); F7
// shows the gifts.

#include "platform/ui/dropdowncombobox.h"
#include "rules/bills/lostsave.h"
#include "till/core/suspendedsales.h"
#include "till/core/tillsave.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <memory>
#include <optional>

class QCloseEvent;
class QGridLayout;
class QKeyEvent;

namespace Rules {
struct BillDocument;
}

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Tolvin {

class TForm1;
class SaleLineEntry;

enum class GiftRedemption {
    Added,        // the gift's goods are a line with the gift's quantity and points
    NoGoods,      // "赠送商品不存在。"
    SeveralGoods, // several goods of that name: the goods list shows them, nothing is added
    NoLine,       // line entry added nothing (no card or customer)
};

class TForm9 : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(TForm1& mainWindow);
    ~TForm9() override;

    bool IsReturn() const { return m_return; }
    TForm1& MainWindow() const { return m_main; } // with the connection the sale's datasets read through
    // The arrangement for a screen narrower than the designed one, which Platform::FillScreen chooses (the
    // window is made as designed): every box and command in view, the figures at their size.
    void ArrangeNarrow(bool narrow);

    // top band
    QLineEdit* Edit2;                      // 对应客户: a change starts a new sale
    QDateEdit* DateTimePicker1;            // 日期
    QLineEdit* Edit1;                      // 单号 (a click shows a fresh number)
    QLineEdit* Edit8;                      // 客户单号 (likewise)
    QLabel* Label11;                       // 仓库
    Platform::DropDownComboBox* ComboBox1; // 仓库
    QLabel* Label15;                       // 编号名称查询(F12)
    QLineEdit* Edit3;                      // 编号名称查询(F12)
    QToolButton* SpeedButton9;             // hidden: the partner kind, always "客户"
    // middle band
    QSplitter* Splitter2;
    QWidget* Panel2;           // the line grid's panel
    QWidget* Panel3;           // the goods list's panel
    Platform::DBGrid* DBGrid1; // the lines
    Platform::DBGrid* DBGrid2; // the goods list
    // bottom band
    QLabel* Label12;           // the key hint; in red, the sale's notices and its goods without a price
    QLabel* Label4;            // 合计数量
    QLabel* Label5;            // 应收金额 / 应付金额
    QLabel* Label7;            // 实收金额 / 实付金额
    QLabel* Label9;            // 卡号
    QLabel* Label10;           // 条码
    QLabel* Label13;           // 客户来款
    QLabel* Label14;           // 找零
    QLabel* Label6;            // 累计结欠, hidden
    QLineEdit* Edit4;          // total quantity (a click recomputes the totals)
    QLineEdit* Edit6;          // total amount, the amount due
    QLineEdit* Edit7;          // amount taken (sale) or paid out (return, typed)
    QLineEdit* Edit9;          // member card
    QLineEdit* Edit10;         // code or barcode
    QLineEdit* Edit13;         // tender (sales only)
    QLineEdit* Edit14;         // change (sales only)
    QLineEdit* Edit5;          // the customer's balance after posting, hidden
    QToolButton* SpeedButton1; // 保存: enabled while the sale on screen is unsaved
    QToolButton* SpeedButton3; // " Pos打印": blue while the sale on screen is unprinted
    QToolButton* SpeedButton5; // 新单
    QToolButton* SpeedButton4; // 关闭
    QPushButton* Button6;      // hidden: "价格追踪", WriteTrackedPrice
    QPushButton* Button11;     // hidden: the gift points of the lines, as its caption
    QPushButton* Button9;      // hidden: "Pos打印过程", the receipt
    QPushButton* Button14;     // hidden: "开钱箱", the drawer pulse
    // datasets
    Platform::ClientDataSet* ClientDataSet1;  // the sale's lines (layout of linchu; never applied)
    Platform::ClientDataSet* ClientDataSet2;  // the goods list (kuchun)
    Platform::ClientDataSet* ClientDataSet8;  // baobiao: the bill counters
    Platform::ClientDataSet* ClientDataSet10; // neibuzenyuan: the customer of the sale
    Platform::ClientDataSet* ClientDataSet14; // jiege: the tracked price of the customer and a goods item
    Platform::ClientDataSet* ClientDataSet18; // vipcard: the sale's member card
    Platform::ClientDataSet* ClientDataSet19; // vipdenji: the level of the sale's card
    Platform::ClientDataSet* ClientDataSet21; // liping: the gifts on offer to the member
    Platform::ClientDataSet* ClientDataSet22; // teshan: today's special prices of a goods item
    Platform::ClientDataSet* ClientDataSet23; // kuadan: the suspended sales
    Platform::ClientDataSet* ClientDataSet24; // Fact_ku: the units of a goods item, or its row in a unit
    Platform::ClientDataSet* ClientDataSet25; // chancu: the warehouses

public slots:
    void Edit2Change();       // a new sale
    void Edit4Click();        // the totals
    void Edit1Click();        // a fresh bill number (clicks on Edit1 and Edit8)
    void ComboBox1DropDown(); // the warehouse list; the first warehouse goes into the box
    void SpeedButton4Click(); // 关闭
    void SpeedButton5Click(); // 新单: the retail customer, no card; over an unsaved sale, after asking
    void Edit3Change();       // the goods search
    void DBGrid2DblClick();   // the goods list's current row into the sale
    void Edit9Change();       // card lookup: the card box's number loaded, the sale started afresh
    bool Edit9Exit();         // card check: binds the card's customer (true)
    void Edit6Change();       // gift hint
    void Button6Click();      // WriteTrackedPrice
    void SpeedButton1Click(); // 保存: the tender rule, then the postings
    void SpeedButton3Click(); // " Pos打印": save when unsaved, receipt, drawer
    bool Button9Click();      // the receipt; false (and said) when the printer port failed
    void Button14Click();     // OpenCashDrawer asked for; "开钱箱失败" in a box when the port fails
    // The drawer opened by a save or print: a failure is said in the hint line, not in a box, which would
    // take the next customer's first scan.
    void OpenDrawerAfterSale();
    void Button12Click(); // 挂单 (Page Up): the open sale suspended, a new sale for the retail customer
    // The suspended sale of that number into the window: customer, numbers, lines, mode and card; over an
    // unsaved sale, after asking. It stays parked until the sale is stored.
    void RecallSuspendedSale(qint64 number);
    // The gift of the gift dataset's current row into the sale.
    GiftRedemption RedeemGift();
    // F5 stored the card's registration (`opened`: 登记) or its holder's data: the card is read again. The
    // goods rung up stay while the card binds the sale's customer; a card opened here starts the sale afresh,
    // asked first over goods rung up, as a card typed does.
    void CardRegistered(bool opened);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override; // 关闭, the title bar: over an unsaved sale, after asking
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void BuildTopBand(QWidget* band);
    void BuildMiddleBand();
    QWidget* BuildBottomBand();
    void FormCreate();
    void FormActivate();
    void FormClose();
    bool FormKeyDown(QKeyEvent& key);
    bool FormKeyPress(QKeyEvent& key);
    void DBGrid1Exit();
    bool Edit3KeyDown(QKeyEvent& key);
    bool Edit3KeyPress(QKeyEvent& key);
    bool Edit9KeyPress(QKeyEvent& key);
    bool TakeCard();      // the number complete (Enter, the box left): looked up unless loaded, then checked
    void SettleCardBox(); // a number not yet entered taken before the sale is stored or parked
    bool Edit10KeyDown(QKeyEvent& key);
    bool Edit10KeyPress(QKeyEvent& key);
    bool GoodsListIsStrip() const;
    void OpenGoodsList();        // out of its strip, beside or under the lines, their 金额 in view
    void ShowGoodsListAsStrip(); // beside the lines, as the window opens
    void EnterCode();            // the code box's code or barcode into the sale, or said not to exist
    void RefuseScan(const QString& message); // said in the hint line until the next sale, with a beep
    bool DBGrid1KeyDown(QKeyEvent& key);
    void DBGrid1ColEnter(int column);
    void UnitList();
    void DeleteCurrentLine(); // F8
    void ShowGifts();         // F7
    void ShowRegistration();  // F5: the card's registration, for a card "未开通" or "已开通"
    void MakeBillNumber();
    bool MayDropSale(); // false: the cashier keeps the unsaved sale, the code box has the focus
    bool Edit13KeyPress(QKeyEvent& key); // tender: amount keys; Enter shows the change
    void FocusTender();                  // F4, and after a shortfall: the tender box, its text selected
    bool Edit7KeyPress(QKeyEvent& key);  // amount paid out (returns): amount keys
    bool TenderRule();                   // false: the save stops, nothing stored
    bool ConfirmUnpricedGoods();         // false: the save stops, the first unpriced line's price at hand
    bool ConfirmQuantities();       // false: the save stops, the first line the sign rule refuses at hand
    bool ConfirmRecalledSaleGone(); // false: the cashier keeps a recalled sale another till may have stored
    // What the lost-save rule needs of the window: the sale's look (with the card it was priced for, not a
    // card typed for the next customer), the sale shown stored, the boxes. Before a save again the sale
    // found stored opens the drawer and says so in the hint line; before it leaves, it opens nothing and
    // says so in a box.
    Rules::LostSaveWindow LostSaveHooks(bool beforeSave);
    QVariantList SaleLook(Rules::BillDocument sale) const;
    void ShowHint(); // Label12: m_notice, m_refusedScans and the goods without a price, else m_hint
    Rules::BillDocument SaleDocument() const;
    void LockSale(bool focusCodeBox);
    // The sale stored under `stored`'s number: the numbers shown, `note` in the hint line, locked. Finished
    // (stored now, or found stored when 保存 is pressed again): the drawer opens and the code box takes the
    // focus; found stored as it leaves the screen, neither.
    void ShowSaved(const Rules::BillHeader& stored, const QString& note, bool finished = true);
    bool Printed() const; // the printed mark: " Pos打印" black once the sale was printed
    void SetPrinted(bool printed);
    void OpenDrawerAfterPassword(); // End
    void ShowSuspendedSales();      // Page Down: the list of suspended sales
    void ShowMode();                // the controls of a sale or of a return

    TForm1& m_main;
    QGridLayout* m_topBand = nullptr;  // the bill's boxes, the warehouse and the search
    QGridLayout* m_fields = nullptr;   // the bottom band's figures, card and code boxes and commands
    QGridLayout* m_commands = nullptr; // 保存, Pos打印, 新单 and 关闭
    std::unique_ptr<SaleLineEntry> m_lineEntry;
    const bool m_ownReturn; // the mode the window was opened in, which every new sale takes again
    bool m_return;          // the mode of the sale on screen; a recalled suspended sale brings its own
    bool m_shown = false;
    QString m_saleCard; // the card box's text when the sale began
    QDate m_billDay;    // the day the window last put in the date box
    QString m_hint;     // the key hint or the gift hint, as the last total found
    // What the cashier must see in the hint line until the next sale, where a box would take the next scan:
    // why the drawer did not open after the sale, the goods a recall left out.
    QString m_notice;
    // The scans this sale refused, each said once (a code that names no goods, goods without a unit, no
    // customer), and whether a scan is being rung up: line entry's messages then join them.
    QStringList m_refusedScans;
    bool m_scanning = false;
    // Whether the search opened the goods list: a scan in the search box puts it back as a strip.
    bool m_searchOpenedList = false;
    // The parked sale that the sale on screen was recalled from, whose rows its save removes; a new sale
    // forgets it, so that a sale recalled and dropped stays parked.
    std::optional<ParkedSale> m_recalled;
    // The sale's save attempts. One whose outcome went with the connection is kept until the server says
    // whether it was stored: a change to the sale does not forget it, so that goods rung up again after a
    // stored attempt are not stored a second time; the sale leaves the screen only once the server has said
    // (a new sale never inherits it).
    Rules::SaveAttempts<Rules::BillHeader> m_attempts;
};

} // namespace Tolvin
