#pragma once
// PriceGridWindow: the maximised list of the special prices and the customer promotion targets, edited
// in place. One search box (bound "contains" search), a toolbar that sends the cached changes, a grid
// printout and, where configured, column settings. 刷新 with cached changes sends them instead.

#include "backoffice/masterdata/common/gridprintout.h"
#include "backoffice/masterdata/common/masterlistwindow.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class ColumnSettings;

struct PriceGridConfig {
    QString caption;
    QString provider;
    QString table;
    QList<ListField> fields;
    QStringList searchColumns;
    PrintoutConfig printout;
    QString columnTitle;     // "" : no column settings
    int columnSetupCode = 0; // 0: 字段设置 hidden
};

class PriceGridWindow : public QWidget {
    Q_OBJECT
public:
    ~PriceGridWindow() override;

    QToolButton* SpeedButton1; // 新 增
    QToolButton* SpeedButton2; // 编 辑
    QToolButton* SpeedButton5; // 删 除
    QToolButton* SpeedButton3; // 保 存
    QToolButton* SpeedButton4; // 刷 新
    QToolButton* SpeedButton6; // 打 印
    QToolButton* SpeedButton8; // 字段设置
    QToolButton* SpeedButton7; // 关闭
    QLineEdit* Edit1;          // search
    Platform::DBGrid* DBGrid1;
    Platform::ClientDataSet* ClientDataSet1;

    GridPrintout& Printout() { return *m_printout; }

public slots:
    void Search();
    virtual void SpeedButton1Click() = 0;
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void Button2Click(); // ApplyColumnSettings

protected:
    explicit PriceGridWindow(QWidget* parent = nullptr);
    void Setup(PriceGridConfig config);
    void closeEvent(QCloseEvent* event) override;

private:
    PriceGridConfig m_config;
    GridPrintout* m_printout = nullptr;
    ColumnSettings* m_columns = nullptr;
};

} // namespace Kavrel
