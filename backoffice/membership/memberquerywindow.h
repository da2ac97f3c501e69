#pragma once
// What the member journal and the birthday reminder share: a maximised list of one dataset, queried for
// the range of two date pickers by 查询 (and once when the window opens), printed as the list's grid
// (打印), with its column settings (字段设置) and 关闭. A window declares its fields and adds its own
// search controls to the bar, then calls Start.

#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/shell/columns/columnaliases.h"

#include <QWidget>

class QDateTimeEdit;
class QHBoxLayout;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class ColumnSettings;

struct MemberQueryConfig {
    QString caption;
    QString provider;
    int columnSetupCode = 0;
    QString columnTitle; // 表名 of the window's `xianshi` rows
    ColumnAliases aliases;
    PrintoutConfig printout;
};

class MemberQueryWindow : public QWidget {
    Q_OBJECT
public:
    ~MemberQueryWindow() override;

    QDateTimeEdit* DateTimePicker1; // from
    QDateTimeEdit* DateTimePicker2; // 至
    QToolButton* SpeedButton4;      // 查询
    QToolButton* SpeedButton3;      // 打印
    QToolButton* SpeedButton8;      // 字段设置
    QToolButton* SpeedButton5;      // 关闭
    Platform::DBGrid* DBGrid1;
    Platform::ClientDataSet* ClientDataSet1;

    GridPrintout& Printout() { return *m_printout; }

public slots:
    virtual void SpeedButton4Click() = 0;
    void SpeedButton3Click();
    void SpeedButton8Click();
    void SpeedButton5Click();
    void Button2Click(); // ApplyColumnSettings, also called back by the column-settings dialog

protected:
    MemberQueryWindow(const MemberQueryConfig& config, QWidget* parent);
    // The bar's place for a window's own controls, between the date range and the buttons.
    QHBoxLayout* SearchBar() const { return m_search; }
    // The first query and the column settings, once the fields are declared.
    void Start();

private:
    MemberQueryConfig m_config;
    QHBoxLayout* m_search;
    GridPrintout* m_printout;
    ColumnSettings* m_columns;
};

} // namespace Kavrel
