#pragma once
// Unit Zhiduanxianshi: TForm48 "字段设置", the column-settings dialog. It lists the `xianshi` rows of
// the title that belongs to the ColumnSetupCode in FormModeTag, ordered by 编号 as text; 显示, 宽度 and
// 编号 can be changed. 确定 (F6) stores them and calls back the opening window's ApplyColumnSettings;
// 取消 (Esc) discards them.

#include <QDialog>
#include <QPointer>

class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class TForm48 : public QDialog {
    Q_OBJECT
public:
    // owner: the window that opens the dialog; it owns and destroys it.
    explicit TForm48(QWidget* owner);

    QToolButton* SpeedButton6; // 确 定(F6)
    QToolButton* SpeedButton4; // 取 消
    Platform::DBGrid* DBGrid2;
    Platform::ClientDataSet* ClientDataSet1; // provider DataSetProvider36

    // The title whose rows are listed (empty when the code names no known window).
    QString Title() const { return m_title; }

public slots:
    void FormActivate();
    void SpeedButton6Click();
    void SpeedButton4Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    QWidget* Host(const QString& windowClass) const;

    QPointer<QWidget> m_owner;
    QString m_title;
};

// The 字段设置 handler of a list window: writes the code into FormModeTag, shows TForm48 owned by the
// window modally and destroys it afterwards.
void ShowColumnSettings(QWidget* window, int columnSetupCode);

} // namespace Kavrel
