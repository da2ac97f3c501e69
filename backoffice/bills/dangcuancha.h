#pragma once
// Unit Dangcuancha: TForm66 "查询", the goods query: a large view of the bill window's goods list with a
// search box of its own. What is typed goes into the bill window's search box, so both lists show the
// same rows and the same current row; Enter or a double-click adds the current goods as a line of the
// bill window (Enter in the grid keeps the dialog open for the next one).

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLineEdit;

namespace Platform {
class DBGrid;
}

namespace Kavrel {

class TForm9;

class TForm66 : public QDialog {
    Q_OBJECT
public:
    explicit TForm66(TForm9* billWindow);

    QComboBox* ComboBox5; // the search mode; it sets the bill window's
    QLineEdit* Edit3;
    Platform::DBGrid* DBGrid2;

public slots:
    void Edit3Change();
    void DBGrid2DblClick(); // adds the current goods and closes

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    TForm9* m_bill;
};

} // namespace Kavrel
