#pragma once
// MasterListWindow: the list window of a master table. A window is configuration plus its input box:
//
//     class TForm3 : public MasterListWindow {           // 供应商资料
//         TForm3() { WindowRegistry::Track(this); Setup(SupplierListConfig()); }
//         QDialog* CreateInputBox(const BoxTarget& target) override { return new TForm4(target); }
//     };
//
// Setup builds the toolbar, search box, field selector and read-only grid over ClientDataSet1 with the
// persistent fields, runs the first search and applies the column settings. The toolbar:
//   新  增 / 编  辑: Tag = 1 / 2 and the input box, modally (编辑 only with rows); with addMenu 新 增
//          pops up 空白新增 (Tag 1) and 复制新增 (Tag 10)
//   删 除: the list's deleteStep, or "确实要删除此记录吗?" (yes/no, 否 the default), then DeleteCurrent: the
//          current row leaves in the change log; a refused step only says why
//   保 存: sends the change log; refused rows stay in it, tinted in the grid with the server's reason as
//          their tooltip, and the reasons are shown
//   刷 新: reloads the rows of the last search, whatever the selector and the search box hold now;
//          with pending changes "数据已修改，请保存后再刷新。" and nothing else
//   打 印: GridPrintout; 字段设置: the column-settings dialog; 关闭: closes, asking
//   "数据已修改未保存退出吗?" while changes are pending; a list borrowed for a pick leaves the asking
//   window active, picked from or not.
// Each change of the search text searches; Up and Down in it move the current row, Enter picks as a
// double-click does. The search box takes the focus each time the window becomes the active one. A
// double-click picks when FormModeTag holds a code of the window's PickTable, and otherwise edits the row.
// The search box shows when the window has search modes, the field selector when it has more than one,
// 字段设置 when it has a ColumnSetupCode.
//
// A list edited in place (editInPlace) has no input box: its grid takes typing, 新 增 appends an empty row,
// 编 辑 puts the current row in edit state, 刷 新 sends waiting changes instead of reloading, and a
// double-click that is no pick does nothing. Its toolbar reads 新 增, 编 辑, 删 除, 保 存, 刷 新, 打 印,
// 字段设置, 关闭.
//
// What a window adds beyond its configuration: the toolbar slots and Search are virtual, DeleteCurrent
// deletes in another way (a procedure), PlaceBesideGrid puts a panel right of the grid.

#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/listwindows/pickmode.h"
#include "backoffice/listwindows/titleclicksort.h"
#include "backoffice/masterdata/core/deleteguard.h"
#include "backoffice/masterdata/core/searchquery.h"
#include "backoffice/shell/columns/columnaliases.h"
#include "platform/dataset/datapacket.h"

#include <QColor>
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class ColumnSettings;
struct BoxTarget;

struct ListField {
    ListField(QString name, QString label, Platform::FieldType type = Platform::FieldType::Text,
              int size = 20, int width = 0, bool visible = true, QString format = {}, bool calculated = false)
        : name(std::move(name)), label(std::move(label)), type(type), size(size), width(width),
          visible(visible), format(std::move(format)), calculated(calculated) {}
    QString name;
    QString label; // "" : the name
    Platform::FieldType type = Platform::FieldType::Text;
    int size = 20;
    int width = 0; // grid width in characters; 0: from the size
    bool visible = true;
    QString format; // "0.00"
    bool calculated = false;
};

// Declares the persistent fields of a list's dataset from its field table.
void AddListFields(Platform::ClientDataSet& dataSet, const QList<ListField>& fields);

// The lists' row shading: the rows with an odd record number (row index 0, 2, ...).
QColor ShadeOddRows(const Platform::ClientDataSet& rows, int row);

struct MasterListConfig {
    QString caption;
    QString provider;
    QString table;
    QList<ListField> fields;                        // grid order
    QList<SearchMode> searchModes;                  // the selector's items; the first is selected at start
    UnknownMode unknownMode = UnknownMode::AllRows; // what a typed selector text that is no item lists
    bool searchOnModeChange = false;                // a change of the selector searches at once
    QString searchLabel;                            // shown before the search box when set ("查询：")
    ColumnAliases titleAliases; // column title -> field, for sorting and the column settings
    int columnSetupCode = 0;    // written into FormModeTag by 字段设置
    QString columnTitle;        // 表名 of the window's `xianshi` rows
    PrintoutConfig printout;
    PickTable picks;
    std::shared_ptr<SortState> sortState; // one per kind of window
    bool titleSorts = true;               // a click on a column title sorts (TitleClickSort)
    // The colour of a row (0-based in the dataset's view), an invalid colour for the grid's own; nullptr
    // shades nothing.
    std::function<QColor(const Platform::ClientDataSet&, int row)> rowColor = ShadeOddRows;
    bool shadeSelected = true;     // shaded rows keep their colour when selected
    bool enterOnGridPicks = false; // Enter on the grid acts as a double-click
    bool editInPlace = false;      // the grid is edited in place; no input box
    bool asksBeforeClose = true;   // closing with changes pending asks "数据已修改未保存退出吗?"
    bool addMenu = false;          // 新 增 pops up PopupMenu1: N1 空白新增 (1), N3 复制新增 (10)
    bool adds = true;              // false: SpeedButton1 serves the window otherwise (the card list's 查询)
    std::function<void(Platform::ClientDataSet&)> calcFields;
    // What 删 除 asks, or refuses, for the current row; nullptr asks the generic question.
    std::function<DeleteStep(Platform::ClientDataSet&)> deleteStep;
};

class MasterListWindow : public QWidget {
    Q_OBJECT
public:
    ~MasterListWindow() override;

    // Puts a panel right of the grid, behind a splitter (Splitter1), which it returns.
    QSplitter* PlaceBesideGrid(QWidget* panel);

    int Tag = 0; // the input box's mode: 1 add, 2 edit

    QFrame* Panel1;
    QToolButton* SpeedButton1;   // 新  增
    QToolButton* SpeedButton2;   // 编  辑
    QToolButton* SpeedButton3;   // 保 存
    QToolButton* SpeedButton4;   // 刷 新
    QToolButton* SpeedButton5;   // 删 除
    QToolButton* SpeedButton6;   // 打 印
    QToolButton* SpeedButton7;   // 关闭
    QToolButton* SpeedButton8;   // 字段设置
    QComboBox* ComboBox1;        // search mode
    QLineEdit* Edit1;            // search text
    QLabel* SearchLabel;         // before the search box; hidden unless the window names it
    QMenu* PopupMenu1 = nullptr; // with addMenu: N1 空白新增, N3 复制新增
    Platform::DBGrid* DBGrid1;
    Platform::ClientDataSet* ClientDataSet1;

    const MasterListConfig& Config() const { return m_config; }
    TitleClickSort& Sort() { return *m_sort; }
    GridPrintout& Printout() { return *m_printout; }
    ColumnSettings* Columns() { return m_columns; } // null without a columnTitle
    // Fetches the rows of the last search again (its statement and values, not the controls' text).
    void Reload();
    // Sends the change log as 保 存 does: returns the number of refused rows, which stay in the log and
    // are tinted in the grid with the server's reason as their tooltip until the next send or reload.
    int SendChangeLog();
    // Puts these toolbar controls first, from left to right, for a window whose toolbar reads otherwise
    // than the pattern's; the controls not named follow as they were.
    void ArrangeToolbar(const QList<QWidget*>& order);

    Q_INVOKABLE bool FormCloseQuery();
    Q_INVOKABLE void FormClose();
    // Served view-only (ServeViewOnly): 新增, 保存 and 删除 are off, and a list edited in place takes no
    // typing (its 编辑 off); a list with an input box keeps 编辑, whose box shows the record.
    Q_INVOKABLE void FormViewOnly();

public slots:
    // A window with searches, an add, a delete, a printout or a pick of its own overrides these.
    virtual void Search();
    virtual void SpeedButton1Click();
    virtual void SpeedButton2Click();
    virtual void SpeedButton3Click();
    virtual void SpeedButton4Click();
    virtual void SpeedButton5Click();
    virtual void SpeedButton6Click();
    virtual void SpeedButton7Click();
    void SpeedButton8Click();
    void Button2Click(); // ApplyColumnSettings, also called back by the column-settings dialog
    virtual void DBGrid1DblClick();
    void DBGrid1TitleClick(int column, const QString& title);

protected:
    explicit MasterListWindow(QWidget* parent = nullptr);
    // 删 除 after its question: the current row leaves in the change log. A list that deletes in
    // another way (a procedure) overrides it.
    virtual void DeleteCurrent();
    void Setup(MasterListConfig config);
    // Lists the rows of a search; an empty statement fetches the rows of the last search again.
    void RunSearch(const BoundQuery& query);
    // A new input box on this list's dataset in the target's mode; the window runs it modally and
    // destroys it. A list edited in place has none.
    virtual QDialog* CreateInputBox(const BoxTarget& target);
    // Writes the mode into Tag and runs the input box.
    void ShowInputBox(int mode);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void FormActivate();

private:
    void MarkRefusedRows();

    MasterListConfig m_config;
    std::unique_ptr<TitleClickSort> m_sort;
    GridPrintout* m_printout = nullptr;
    ColumnSettings* m_columns = nullptr;
    QHash<int, QString> m_refused; // row of the view -> the server's reason
    bool m_closed = false;
};

} // namespace Kavrel
