#pragma once
// TradeDetailWindow: what the four trade detail lists (进货明细表, 销售明细表, 销售退货明细表,
// 进货退货明细表) share: the key box and search text, the range of days, the stored lines of the list's
// bill type with their amounts calculated, goods that are not consumables tinted, column settings and a
// printout, and the bill of the current line shown in the bill window. Each list is this window
// configured for its bill type.

#include "backoffice/inquiries/core/tradedetail.h"
#include "backoffice/listwindows/rangelistwindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Kavrel {

class ColumnSettings;

class TradeDetailWindow : public RangeListWindow {
    Q_OBJECT
public:
    QToolButton* SpeedButton1;               // 查看原始凭证
    QComboBox* ComboBox1;                    // the key: 全部, 编号, 名称, … (others may be typed)
    QLineEdit* Edit1;                        // the search text
    QToolButton* SpeedButton8;               // 字段设置
    QPushButton* Button2;                    // hidden: ApplyColumnSettings
    Platform::ClientDataSet* ClientDataSet1; // the lines (shanchaxin)
    Platform::ClientDataSet* ClientDataSet2; // the column settings (xianshi)

    const TradeDetailConfig& Config() const { return m_config; }

public slots:
    void SpeedButton4Click() override; // 查询
    void SpeedButton1Click(); // 查看原始凭证: the current line's bill in a bill window, read only
    void SpeedButton8Click(); // 字段设置
    void Button2Click();      // ApplyColumnSettings; the column-settings dialog calls it back

protected:
    explicit TradeDetailWindow(TradeDetailKind kind);

private:
    const TradeDetailConfig& m_config;
    ColumnSettings* m_columns;
};

} // namespace Kavrel
