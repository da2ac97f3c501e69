#pragma once
// Unit Shezhishanxiaxian: TForm53 "设置库存上下限", the stock-limit dialog of the stock status window, which
// creates it as its owner and runs it modally. It works on the owner's stock rows `ClientDataSet1`, its
// warehouse dataset `ClientDataSet18` and its warehouse box `ComboBox2`. The limits must be numbers;
// they travel bound, and 确定 stays disabled after a write until the dialog moves to another row.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

class TForm53 : public QDialog {
    Q_OBJECT
public:
    explicit TForm53(QWidget* owner);

    QLineEdit* Edit1;                        // 编号
    QLineEdit* Edit2;                        // 名称
    QLineEdit* Edit3;                        // 库存数量
    QLineEdit* Edit4;                        // 进货均价
    QLineEdit* Edit5;                        // 库存金额
    QLineEdit* Edit6;                        // 库存上限
    QLineEdit* Edit7;                        // 库存下限
    QComboBox* ComboBox1;                    // 选择仓库
    QPushButton* Button1;                    // 确定[F6]
    QPushButton* Button2;                    // 取消
    QPushButton* Button3;                    // 上一记录
    QPushButton* Button4;                    // 下一记录
    Platform::ClientDataSet* ClientDataSet1; // DataSetProvider30: own reads and the update

public slots:
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void ComboBox1Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadWarehouses();
    void LoadRow();
    void Move(int distance);
    Platform::ClientDataSet* StockRows() const;

    QWidget* m_owner;
};

} // namespace Kavrel
