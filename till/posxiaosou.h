#pragma once
// Unit Posxiaosou: the hand-over window "交班". It shows the figures of the cashier's open shift as the
// database sums them, takes the cash handed in, hands the shift over, prints the hand-over printout on the
// receipt printer and writes HandoverDone into the main window's Tag, after which the main window asks
// the next cashier to log in. 取消 or Escape closes it with the shift still open.

#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

class QKeyEvent;

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

class TForm1;
struct ShiftFigures;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(TForm1& mainWindow);

    QLabel* Label13; // rules
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label1;                          // 收银员
    QLabel* Label2;                          // 打印日期
    QLabel* Label3;                          // 当班日期从
    QLabel* Label5;                          // 至
    QLabel* Label6;                          // 开单张数
    QLabel* Label4;                          // 当班时钱箱金额
    QLabel* Label7;                          // Pos销售金额
    QLabel* Label8;                          // 实收金额
    QLabel* Label9;                          // Pos退货金额
    QLabel* Label10;                         // 实付金额
    QLabel* Label11;                         // 应交金额
    QLabel* Label16;                         // 实交金额：
    QLabel* Label12;                         // 收银员签名：
    QLineEdit* Edit1;                        // the cash handed in
    QLineEdit* Edit2;                        // hidden: the amount due, "0.00"
    QToolButton* SpeedButton2;               // 打印
    QToolButton* SpeedButton1;               // 交班
    QToolButton* SpeedButton3;               // 取消
    Platform::ClientDataSet* ClientDataSet1; // pilianluri

public slots:
    void FormActivate();      // the figures
    void SpeedButton1Click(); // 交班
    void SpeedButton2Click(); // 打印
    void SpeedButton3Click(); // 取消

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Lines 3 to 13 and the hidden amount due from the figures read at `now`, which 打印日期 and 至 both
    // show; the amount handed in stays as typed.
    void ShowFigures(const ShiftFigures& figures, const QDateTime& now);
    bool FormKeyDown(QKeyEvent& key);
    bool Edit1KeyPress(QKeyEvent& key);

    TForm1& m_main;
};

} // namespace Tolvin
