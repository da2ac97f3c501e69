#pragma once
// StockWindow: what the stock status (TForm45) and the stock limit report (TForm51) share: the
// warehouse box ("全部仓库" first), the search kind and text, the read-only grid over fact_kuchun with
// the goods picture beside it (right mouse button), the column settings, the printout and the hidden
// buttons Button2 (ApplyColumnSettings) and Button3 (picture). Each window adds its buttons and its own
// search.

#include "backoffice/inquiries/core/stocksearch.h"
#include "platform/dataset/declarefields.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace Platform {
class ClientDataSet;
class DBGrid;
class DropDownComboBox;
} // namespace Platform

namespace Kavrel {

class ColumnSettings;
class GridPrintout;
class PicturePane;

struct StockWindowConfig {
    QString caption;
    QList<Platform::FieldDecl> fields;
    QString columnTitle; // 表名 of the window's xianshi rows
    int columnSetupCode = 0;
    QString printTitle;
};

class StockWindow : public QWidget {
    Q_OBJECT
public:
    ~StockWindow() override;

    QWidget* Panel1 = nullptr;
    Platform::DropDownComboBox* ComboBox2 = nullptr; // warehouse
    QComboBox* ComboBox1 = nullptr;                  // search kind
    QLineEdit* Edit1 = nullptr;                      // search text
    Platform::DBGrid* DBGrid1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    PicturePane* ScrollBox1 = nullptr;
    QLabel* Label1 = nullptr; // 右键显示图片
    QLabel* Image1 = nullptr;
    QPushButton* Button2 = nullptr;                     // 字段设置: ApplyColumnSettings
    QPushButton* Button3 = nullptr;                     // 浏览图片
    Platform::ClientDataSet* ClientDataSet1 = nullptr;  // the stock rows
    Platform::ClientDataSet* ClientDataSet18 = nullptr; // warehouses
    Platform::ClientDataSet* ClientDataSet3 = nullptr;  // column settings

    GridPrintout& Printout() { return *m_printout; }

public slots:
    virtual void Edit1Change() = 0; // the search
    void ComboBox2DropDown();       // WarehouseChoiceList
    void Button2Click();            // ApplyColumnSettings; the column-settings dialog calls it back
    void Button3Click();            // the current row's picture
    void ColumnSettingsClick();     // 字段设置
    void PrintClick();              // 打印
    void CloseClick();              // 关闭

protected:
    StockWindow();
    // Builds the window; the window's constructor calls it after tracking itself.
    void Setup(StockWindowConfig config);
    // A tool button in the top bar, after what is there or at the index.
    QToolButton* AddButton(const char* name, const QString& caption, std::function<void()> click,
                           int index = -1);
    QHBoxLayout* Bar() const { return m_bar; }
    QVBoxLayout* Column() const { return m_column; }
    // The stock search over the boxes as they stand, run on the stock rows.
    void OpenStock(std::optional<StockLimitMode> limits);

private:
    StockWindowConfig m_config;
    ColumnSettings* m_columns = nullptr;
    GridPrintout* m_printout = nullptr;
    QHBoxLayout* m_bar = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace Kavrel
