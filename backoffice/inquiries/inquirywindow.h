#pragma once
// InquiryWindow: what the bill inquiry (TForm25) and the order inquiry (TForm54) share. A top bar with
// the partner (typed, or picked from the customer or supplier list), the first and last day, the goods
// kind and text and the bill type; a read-only grid over the stored lines with the pop-up 显示单条 /
// 显示明细; the query, which runs at every activation of the window, the column settings and the
// printout. Each window gives its table, fields and codes, and adds what is its own: totals, its rows'
// tint and its import.
//
// Two hidden buttons carry values for other code: one holds the SQL text of the last query, the other
// the import mode (ImportModeFlag) that OpenImportQuery writes; which is Button1 and which Button3 is
// each window's own.

#include "backoffice/inquiries/core/inquiryquery.h"
#include "platform/dataset/declarefields.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class ColumnSettings;
class GridPrintout;

struct InquiryConfig {
    QString caption;                   // the window's caption, also the printout's title
    QString table;                     // the stored lines: shanchaxin, shanding
    QString provider;                  // DataSetProvider17, DataSetProvider35
    QList<Platform::FieldDecl> fields; // the dataset's persistent fields
    QStringList billTypes;             // the type box's items, kAllBillTypes first
    int customerPick = 0;              // PickCode of 客户
    int supplierPick = 0;              // PickCode of 供应商
    int columnSetupCode = 0;
    QString columnTitle; // 表名 of the window's xianshi rows
    QString printTitle;
    bool lastQueryInButton1 = true; // else Button3 holds the last query and Button1 the import mode
};

class InquiryWindow : public QWidget {
    Q_OBJECT
public:
    ~InquiryWindow() override;

    QToolButton* SpeedButton1 = nullptr; // 往来单位: pops up PopupMenu1
    QMenu* PopupMenu1 = nullptr;         // N2 供应商, N1 客户
    QLineEdit* Edit1 = nullptr;          // partner
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QComboBox* ComboBox1 = nullptr;      // goods kind
    QLineEdit* Edit2 = nullptr;          // goods text
    QComboBox* ComboBox2 = nullptr;      // bill type
    QToolButton* SpeedButton4 = nullptr; // 查询
    QToolButton* SpeedButton2 = nullptr; // 字段设置
    QToolButton* SpeedButton3 = nullptr; // 打印
    QToolButton* SpeedButton5 = nullptr; // 关闭
    Platform::DBGrid* DBGrid1 = nullptr;
    QMenu* PopupMenu2 = nullptr; // MenuItem1 显示单条, MenuItem3 显示明细, and the window's own items
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr; // 字段设置: ApplyColumnSettings
    QPushButton* Button3 = nullptr;
    Platform::ClientDataSet* ClientDataSet1 = nullptr; // the stored lines
    Platform::ClientDataSet* ClientDataSet2 = nullptr; // the column settings (xianshi)

    // ImportModeFlag: kNoImportMode from the menu, a recall mode's text when OpenImportQuery set it.
    QString ImportModeFlag() const;
    // The statement of the last query and its values.
    const Platform::BoundQuery& LastQuery() const { return m_lastQuery; }
    GridPrintout& Printout() { return *m_printout; }

public slots:
    void FormActivate();      // runs 查询
    void SpeedButton4Click(); // 查询
    void SpeedButton1Click(); // the partner menu
    void N1Click();           // 客户
    void N2Click();           // 供应商
    void SpeedButton2Click(); // 字段设置
    void Button2Click();      // ApplyColumnSettings; the column-settings dialog calls it back
    void SpeedButton3Click(); // 打印
    void MenuItem1Click();    // 显示单条
    void MenuItem3Click();    // 显示明细
    void SpeedButton5Click(); // 关闭
    virtual void DBGrid1DblClick() = 0;

protected:
    InquiryWindow();
    // Builds the window of the configuration; the window's constructor calls it after tracking itself.
    void Setup(InquiryConfig config);
    // After each 查询, the rows in place.
    virtual void AfterQuery() {}
    // The tint of a row (0-based) of the grid.
    virtual bool RowTinted(int row) const = 0;
    // The text of a field of a row without moving the current row.
    QString TextAt(int row, const QString& field) const;
    // The layout below the grid, for a status bar.
    QVBoxLayout* Layout() const { return m_layout; }
    // Closes the window (the import closes it once the bill window has the bill).
    void CloseWindow();

private:
    void BuildTopBar();
    void RunQuery(const Platform::BoundQuery& query);
    QPushButton* LastQueryButton() const;
    QPushButton* ImportFlagButton() const;

    InquiryConfig m_config;
    Platform::BoundQuery m_lastQuery;
    ColumnSettings* m_columns = nullptr;
    GridPrintout* m_printout = nullptr;
    QVBoxLayout* m_layout = nullptr;
};

} // namespace Kavrel
