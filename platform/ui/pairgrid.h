#pragma once
// PairGrid: label and control pairs laid out left to right, a fixed number of pairs to a row, each pair
// a label column and a control column of a grid layout (the registration dialogs' 基本信息 and 会员信息, the
// inpatient list's header).

#include <QString>
#include <Qt>

class QGridLayout;
class QWidget;

namespace Platform {

class PairGrid {
public:
    // Fills `grid`, `perRow` pairs to a row; text labels are made on `labels`, aligned as given.
    PairGrid(QGridLayout* grid, QWidget* labels, int perRow = 3, Qt::Alignment labelAlignment = {});

    // The next pair: `label` (any widget, e.g. a button) before `control`.
    void add(QWidget* label, QWidget* control);
    // The next pair with a plain text label.
    void add(const QString& label, QWidget* control);
    // The next pair's control column alone, its label column left empty (a check box names itself).
    void addControl(QWidget* control);
    // Leaves the next `pairs` places empty.
    void skip(int pairs) { m_next += pairs; }

    QGridLayout* layout() const { return m_grid; }

private:
    void place(QWidget* label, QWidget* control);

    QGridLayout* m_grid;
    QWidget* m_labels;
    int m_perRow;
    Qt::Alignment m_labelAlignment;
    int m_next = 0;
};

} // namespace Platform
