#pragma once
// Unit Kuchun: TForm45 "库存状况", the stock of goods per warehouse from fact_kuchun, searched by kind,
// text and warehouse, valued at the average purchase price, with packing notes, totals in the status
// bar, sorting by column title, the goods picture and the stock-limit dialog (TForm53) on the current
// row.

#include "backoffice/inquiries/stockwindow.h"

#include <memory>

class QStatusBar;

namespace Kavrel {

class TitleClickSort;

class TForm45 : public StockWindow {
    Q_OBJECT
public:
    TForm45();
    ~TForm45() override;

    QToolButton* SpeedButton4; // 刷 新
    QToolButton* SpeedButton1; // 设置上下限
    QToolButton* SpeedButton8; // 字段设置
    QToolButton* SpeedButton6; // 打 印
    QToolButton* SpeedButton7; // 关闭
    QStatusBar* StatusBar1;
    QList<QLabel*> Panels;

public slots:
    void Edit1Change() override; // the search and its totals
    void ComboBox2Change();
    void SpeedButton4Click(); // 刷 新
    void SpeedButton1Click(); // the stock-limit dialog on the current row

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TitleClickSort> m_sort;
};

// Form45: the stock status while it is open, else null.
TForm45* Form45();

} // namespace Kavrel
