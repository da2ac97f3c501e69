#pragma once
// Unit Mimaxiugai: "权限设置->密码修改", the rights editor's reset of the selected operator's password.
// It works on the current row of the editor's operator dataset.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

class TForm17 : public QDialog {
    Q_OBJECT
public:
    // operators: the rights editor's operator dataset, on the row to change.
    explicit TForm17(Platform::ClientDataSet* operators, QWidget* parent = nullptr);

    QLineEdit* Edit1;     // the operator's name, read-only
    QLineEdit* Edit2;     // 旧密码: stays empty, a stored password is never shown
    QLineEdit* Edit3;     // 新密码
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);

    Platform::ClientDataSet* m_operators;
};

} // namespace Kavrel
