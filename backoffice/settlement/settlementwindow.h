#pragma once
// What the receipt and payment bill (TForm24) and the income and expense bill (TForm23) share: the partner
// or type box filled by a pick list, the date picker, the number, the line grid with its total, the
// operator named on the printout, and the toolbar 保存, 打印预览, 打印, 关闭. The rules are the core's
// (backoffice/settlement/core); the window reads its boxes into a SettlementBill and shows the results.
//
// A bill starts when a partner (or type) of another name is chosen; saving locks it until the next one.

#include "backoffice/settlement/core/settlementbill.h"
#include "backoffice/settlement/core/settlementnumber.h"
#include "backoffice/settlement/core/settlementtemplate.h"
#include "rules/bills/lostsave.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QAction;
class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace Platform {
class AppServer;
class ClientDataSet;
class DBGrid;
class DropDownComboBox;
class Report;
} // namespace Platform

namespace Kavrel {

class SettlementWindow : public QWidget {
    Q_OBJECT
public:
    ~SettlementWindow() override;

    const SettlementType& Type() const { return *m_type; }
    // Where the folder "report" lies: the program's working directory unless set.
    void SetReportDirectory(const QString& directory) { m_reportDirectory = directory; }
    QString TemplatePath() const;
    // The bill as the boxes and lines show it now.
    SettlementBill Bill() const;
    // Closing: a bill with an amount typed and not saved asks first, as the goods bills do; FormClose (the
    // main window's end, which asked already) lets it go without asking again.
    Q_INVOKABLE bool FormCloseQuery();
    Q_INVOKABLE void FormClose() { m_closing = true; }

    QToolButton* SpeedButton9;             // the pick list of partners or types
    QLineEdit* Edit1;                      // the partner or type, written by the pick list
    QLabel* Label6;                        // 日期：
    QDateTimeEdit* DateTimePicker1;        // the bill date; keeps the time the window opened
    QLabel* Label1;                        // 单号
    QLineEdit* Edit2;                      // the bill number
    Platform::DBGrid* DBGrid1;             // the lines
    QLabel* Label7;                        // 合计金额：
    QLineEdit* Edit5;                      // the total, "0.00"; a click recomputes it
    QLabel* Label16;                       // 操作员
    Platform::DropDownComboBox* ComboBox6; // the operator named on the printout
    QToolButton* SpeedButton1;             // 保存
    QToolButton* SpeedButton2;             // 打印预览: the pop-up PopupMenu3
    QToolButton* SpeedButton3;             // 打印
    QToolButton* SpeedButton4;             // 关闭
    QPushButton* Button4;                  // hidden; its caption holds the total in words
    QPushButton* Button6;                  // hidden: 存入报表, fills the print header
    QMenu* PopupMenu3;
    QAction* N5;                              // 打印预览
    QAction* N9;                              // 编缉报表
    QAction* N6;                              // 字段设置, invisible
    Platform::ClientDataSet* ClientDataSet1;  // the lines, laid out as shoukuan or shouri keeps them
    Platform::ClientDataSet* ClientDataSet20; // yuangon: the staff names of ComboBox6
    Platform::ClientDataSet* ClientDataSet28; // baobiaotemp: the print header, never sent back
    Platform::Report* frxReport1;

public slots:
    virtual void SpeedButton9Click() = 0;
    void Edit1Change();
    void ComboBox6DropDown();
    void DBGrid1Exit();
    void Edit5Click();
    void SpeedButton1Click(); // 保存
    void SpeedButton2Click(); // the pop-up at the mouse
    void SpeedButton3Click(); // 打印
    void SpeedButton4Click(); // 关闭
    void N5Click();           // 打印预览
    void N9Click();           // 编缉报表
    void Button4Click();      // the total in words into Button4's caption
    void Button6Click();      // 存入报表

protected:
    explicit SettlementWindow(SettlementFamily family);

    // The top band, for the controls of one kind of bill; the date and number follow them.
    QHBoxLayout* TopBand() const { return m_topBand; }
    // The band under the grid, after the total.
    QHBoxLayout* TotalBand() const { return m_totalBand; }
    // Builds the date, number and toolbar, opens the lines and the staff names; run last by the
    // constructor of the bill class.
    void FormCreate();
    // The item column's title.
    void SetItemTitle(const QString& title);
    // A pick list this window opened; it closes with the window.
    void KeepPickList(QWidget* list);

    virtual QString PartnerKind() const { return QString(); }
    // After a partner or type of another name was chosen and the bill numbered.
    virtual void PartnerChosen() {}
    virtual void ShowNumbers(const ShownSettlementNumbers& numbers);
    virtual void SetEntryEnabled(bool enabled);
    virtual void ShowSaved(const SettlementBill& bill);
    // Print and preview check the kind too; false stops them.
    virtual bool KindReady() { return true; }
    // The save found no kind in the kind box.
    virtual void FocusKind() {}
    virtual void AddPrintValues(SettlementPrintValues& values) const;

    void MakeSettlementNumber();
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CommitLine(); // the current line posted; an empty grid gets one blank line
    void RecomputeTotal();
    bool ReadyToPrint();
    // What the lost-save rule needs of the window: its look, its bill shown stored, its boxes.
    Rules::LostSaveWindow LostSaveHooks();
    void LoadReport();

    const SettlementType* m_type;
    QHBoxLayout* m_topBand;
    QHBoxLayout* m_totalBand;
    QString m_reportDirectory;
    QStringList m_headerFooter; // A1 to A4 of the last print
    QList<QPointer<QWidget>> m_pickLists;
    bool m_closing = false;
    // The bill's save attempts: one whose answer went with the connection is asked about before the bill
    // is saved again or another partner's bill (or the closing) takes its place.
    Rules::SaveAttempts<SettlementBill> m_attempts;
    QString m_billPartner; // the partner (or type) of the bill on screen
};

} // namespace Kavrel
