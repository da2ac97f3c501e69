#pragma once
// Unit Zhanson: the dialog "赠送礼品" that F7 opens when the member's points reach gifts: the gifts on
// offer; a double-click, Enter or "赠送" puts the selected gift's goods into the sale as a line with the
// gift's quantity and points, which move when the sale is saved. Escape or "取消" closes it.

#include <QDialog>
#include <QToolButton>

namespace Platform {
class DBGrid;
}

namespace Tolvin {

class TForm9;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(TForm9& sale);

    QToolButton* SpeedButton1; // 赠送
    QToolButton* SpeedButton7; // 取消
    Platform::DBGrid* DBGrid1;

public slots:
    void DBGrid1DblClick();
    void SpeedButton7Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm9& m_sale;
};

} // namespace Tolvin
