#pragma once
// Unit Empti: TForm18 "删除表数据", the purge of old history rows. The person flags categories with a
// double-click, picks a date range and deletes; all flagged tables are purged in one transaction.

#include <QDialog>

class QDateTimeEdit;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class TForm18 : public QDialog {
    Q_OBJECT
public:
    explicit TForm18(QWidget* owner = nullptr);

    QToolButton* ToolButton1; // 删除表中数据
    QToolButton* ToolButton2; // 关闭
    QDateTimeEdit* DateTimePicker1;
    QDateTimeEdit* DateTimePicker2;
    Platform::DBGrid* DBGrid2;               // the categories
    Platform::ClientDataSet* ClientDataSet1; // local rows: 表名, 允许删除, the table

public slots:
    void FormActivate();
    void DBGrid2DblClick(const QModelIndex& index);
    void ToolButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace Kavrel
