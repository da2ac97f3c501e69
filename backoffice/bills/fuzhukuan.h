#pragma once
// Unit Fuzhukuan: TForm60 "辅助框", the quantity breakdown: partial quantities typed one per row; 确定
// writes their sum into the quantity of the bill window's current line and the parts, each followed by
// the separator, into its remark. The rows live in the bill window's breakdown list (ClientDataSet24).
// The inpatient list opens it with F6; without a bill window open it says so and closes.

#include <QDialog>

class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class TForm60 : public QDialog {
    Q_OBJECT
public:
    explicit TForm60(QWidget* owner);

    QLineEdit* Edit1; // 分隔符
    Platform::DBGrid* DBGrid1;
    QToolButton* SpeedButton6; // 确定(F6)
    QToolButton* SpeedButton1; // 取消(ESC)

public slots:
    void SpeedButton6Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    void FormActivate();
};

// Declares the breakdown list's fields on its closed dataset: 行号 (the record number) and 领取数量 ("数量").
void DeclareBreakdownList(Platform::ClientDataSet& parts);

} // namespace Kavrel
