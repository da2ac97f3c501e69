#pragma once
// Unit Baobiaosezhi: TForm20 "表头表尾设置", the report header and footer lines (ReportHeaderFooter):
// A1, A2 (header) and A3, A4 (footer) of the one `baobiao` row.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

class TForm20 : public QDialog {
    Q_OBJECT
public:
    explicit TForm20(QWidget* owner = nullptr);

    QLineEdit* Edit1;     // 表头第一行 (A1)
    QLineEdit* Edit2;     // 表头第二行 (A2)
    QLineEdit* Edit3;     // 表尾第一行 (A3)
    QLineEdit* Edit4;     // 表尾第二行 (A4)
    QPushButton* BitBtn1; // 设 置
    QPushButton* BitBtn2; // 退 出
    // Provider DataSetProvider12. Only the four lines are fetched and written, so that a bill counter
    // moving meanwhile in the same row never makes the save fail or go back.
    Platform::ClientDataSet* ClientDataSet1;

public slots:
    void FormActivate();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
};

} // namespace Kavrel
