#pragma once
// Unit Kuadan: the list "取单" of the suspended sales of every till, newest first, one row per line, over
// the sale window's kuadan dataset. A double-click or Enter recalls the selected sale into the sale
// window (the list has the focus from the start; the tool buttons take none); "删除单据" deletes that sale
// only; "清 空" empties the table; "关 闭" closes the list. It is as wide as its columns, within the
// screen (a 1024 × 768 screen shows them all).

#include <QDialog>
#include <QToolButton>

namespace Platform {
class DBGrid;
}

namespace Tolvin {

class TForm9;

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(TForm9& sale);

    QToolButton* SpeedButton1; // 清 空
    QToolButton* SpeedButton3; // 删除单据
    QToolButton* SpeedButton2; // 关 闭
    Platform::DBGrid* DBGrid2;

public slots:
    void DBGrid2DblClick();   // recall
    void SpeedButton3Click(); // delete the selected sale
    void SpeedButton1Click(); // empty the table
    void SpeedButton2Click(); // close

private:
    qint64 SelectedNumber() const;
    void Reload();

    TForm9& m_sale;
};

} // namespace Tolvin
